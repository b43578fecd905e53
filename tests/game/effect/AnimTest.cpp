/*
 * Checks how AnimManager turns a model (name prefix, first and last index, frames per second) into
 * a list of frames, an Animation and the actions that play it. The tests mostly share one
 * six-frame model and compare pointers to tell a cached object from a new one. Where timing
 * matters, a sprite runs the action and the test asks which frame it shows after a set time.
 */
#include "game/view/UiFixture.h"
#include "engine/actions/IntervalActions.h"
#include "effect/AnimManager.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

using namespace eng;
using uitest::UiTest;

namespace {

class AnimTest : public UiTest {
protected:
    // Animations are kept in a singleton under keys that several tests share, so they are dropped
    // here, before the base fixture takes down its own part.
    void TearDown() override {
        AnimationCache::getInstance()->removeAllAnimations();
        UiTest::TearDown();
    }
    // The six rank frames of the training screen: "tm_frame_1.png" .. "tm_frame_6.png".
    AnimModel frames() { return AnimModel{"tm_frame_", 1, 6, 12.f}; }
};

TEST_F(AnimTest, EveryTypeGivesTheEmptyModel) {
    AnimManager* m = AnimManager::getInstance();
    EXPECT_EQ(m, AnimManager::getInstance());
    m->load();
    for (int t : {0, 1, 7}) {
        AnimModel model = m->getAnimModel(static_cast<AnimType>(t), 3);
        EXPECT_EQ(model.prefix, "");
        EXPECT_EQ(model.firstIndex, 0);
        EXPECT_EQ(model.lastIndex, 0);
        EXPECT_FLOAT_EQ(model.fps, 0.f);
    }
}

TEST_F(AnimTest, FramesComeFromTheCacheOrThePictureFiles) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The frame must not be cached yet, or the call below would not prove that frames can be made
    // from the picture files.
    ASSERT_EQ(cache->getSpriteFrameByName("tm_frame_2.png"), nullptr);
    auto list = AnimManager::getInstance()->getAnimationFrame(frames());
    ASSERT_EQ(list.size(), 6u);
    // Pictures count from 1 and the list from 0, so tm_frame_1.png is list[0]. Loading also enters
    // each frame in the cache under its file name.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(cache->getSpriteFrameByName("tm_frame_" + std::to_string(i) + ".png"), list[i - 1]);
    // A second call uses the cached frames.
    EXPECT_EQ(AnimManager::getInstance()->getAnimationFrame(frames()), list);
}

TEST_F(AnimTest, AnimationIsCachedUnderPrefixAndFirstIndexWithItsRate) {
    Animation* a = AnimManager::getInstance()->getAnimation(frames());
    ASSERT_NE(a, nullptr);
    // The key is the prefix followed by the first index: "tm_frame_" and 1.
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("tm_frame_1"), a);
    EXPECT_EQ(a->getFrames().size(), 6u);
    EXPECT_FLOAT_EQ(a->getDelayPerUnit(), 1.f / 12);
    EXPECT_EQ(AnimManager::getInstance()->getAnimation(frames()), a);
}

TEST_F(AnimTest, AnimateShowsTheFramesInTurnAndRepeatForeverLoops) {
    Sprite* s = Sprite::create("tm_frame_1.png");
    scene->addChild(s);
    Animate* an = AnimManager::getInstance()->getAnimate(frames());
    ASSERT_NE(an, nullptr);
    // Six frames at 12 a second last 0.5 s.
    EXPECT_NEAR(an->getDuration(), 0.5f, 1e-4);
    s->runAction(an);
    // 0.3 s at 12 frames a second is 3.6 frames: three are over and the fourth is showing.
    advance(0.3f);
    EXPECT_TRUE(s->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("tm_frame_4.png")));

    Sprite* loop = Sprite::create("tm_frame_1.png");
    scene->addChild(loop);
    loop->runAction(AnimManager::getInstance()->getRepeatForever(frames()));
    // One whole round of 0.5 s, then 0.3 s into the second, where frame 4 is due again.
    advance(0.5f + 0.3f);
    EXPECT_TRUE(loop->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("tm_frame_4.png")));
    EXPECT_EQ(loop->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimTest, RangeTakesOneBasedFramesOfTheCachedAnimation) {
    Animation* all = AnimManager::getInstance()->getAnimation(frames());
    Animation* r = AnimManager::getInstance()->getRangeAnimation(frames(), 2, 4);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->getFrames().size(), 3u);
    // The range 2 to 4 includes both ends and counts from 1, so it maps to indices 1 to 3 of the
    // full animation.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r->getFrames()[i]->getSpriteFrame(), all->getFrames()[i + 1]->getSpriteFrame());
    EXPECT_EQ(r->getLoops(), 1u);
    EXPECT_FLOAT_EQ(r->getDelayPerUnit(), 1.f / 12);
    EXPECT_NE(r, all);
    // Out of range asks are cut to what there is.
    EXPECT_EQ(AnimManager::getInstance()->getRangeAnimation(frames(), 0, 10)->getFrames().size(), 6u);
    // A start behind the end gives an animation without frames, not a null pointer.
    EXPECT_EQ(AnimManager::getInstance()->getRangeAnimation(frames(), 5, 2)->getFrames().size(), 0u);
}

TEST_F(AnimTest, EmptyModelAndMissingFramesStaySafe) {
    AnimManager* m = AnimManager::getInstance();
    Animation* a = m->getAnimation(static_cast<AnimType>(0), 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFrames().size(), 0u);
    Sprite* s = Sprite::create("tm_frame_1.png");
    scene->addChild(s);
    // Null is an accepted answer for an empty model. If an action does come back, it has to
    // survive running with no frames.
    if (Animate* an = m->getAnimate(static_cast<AnimType>(0), 0)) s->runAction(an);
    advance(0.1f);
    AnimModel gaps{"tm_frame_", 5, 9, 10.f};  // 7..9 do not exist
    EXPECT_EQ(m->getAnimationFrame(gaps).size(), 2u);
}

}  // namespace
