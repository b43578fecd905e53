/*
 * Checks how the game's sprite nodes place, size and fade themselves, and how a movable sprite
 * tells a tap from a drag. Each case builds a small node tree and compares it with numbers worked
 * out by hand. The touch cases send a finger through touchDown, touchMove and touchUp, in that
 * order. They also watch GLMoveSprite::s_currentTouch, which is static and so shared between
 * sprites and between cases.
 */
#include "UiFixture.h"
#include "view/GLMoveSprite.h"
#include "view/GLNode.h"
#include "view/GLSprite.h"

using namespace eng;
using uitest::UiTest;

namespace {

class SpritesTest : public UiTest {};

TEST_F(SpritesTest, GLNodeWorldPositionRoundTripsThroughScaledParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    scene->addChild(parent);
    GLNode* n = GLNode::create();
    parent->addChild(n);
    n->setPosition(10, 20);
    // The child's offset is scaled by the parent: 100 + 2 * 10 = 120 and 50 + 2 * 20 = 90.
    EXPECT_TRUE(n->getWorldPosition().fuzzyEquals(Vec2(120, 90), 1e-3f));
    n->setWorldPosition(Vec2(300, 250));
    // The setter has to undo the parent's transform: (300 - 100) / 2 = 100 and (250 - 50) / 2 =
    // 100.
    EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(100, 100), 1e-3f));
    EXPECT_TRUE(n->getWorldPosition().fuzzyEquals(Vec2(300, 250), 1e-3f));
}

TEST_F(SpritesTest, GLNodeOpacityReachesDirectChildrenOnly) {
    GLNode* n = GLNode::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    n->addChild(child);
    child->addChild(grandChild);
    n->setOpacity(80);
    EXPECT_EQ(n->getOpacity(), 80);
    EXPECT_EQ(child->getOpacity(), 80);
    EXPECT_EQ(grandChild->getOpacity(), 255);
}

TEST_F(SpritesTest, FactSizeUsesOwnScaleAndFactorsButNotTheParents) {
    Node* parent = Node::create();
    parent->setScale(3.f);
    scene->addChild(parent);
    GLSPrite* s = GLSPrite::create("circle_solid_350.png");
    ASSERT_NE(s, nullptr);
    parent->addChild(s);
    ASSERT_FLOAT_EQ(s->getContentSize().width, 350.f);
    s->setScaleX(0.5f);
    s->setScaleY(2.f);
    s->setScaleFactorX(0.8f);
    s->setScaleFactorY(1.5f);
    // 0.5 * 0.8 * 350 = 140; with the parent's scale of 3 it would be 420.
    EXPECT_FLOAT_EQ(s->getFactSize().width, 0.5f * 0.8f * 350.f);
    EXPECT_FLOAT_EQ(s->getFactSize().height, 2.f * 1.5f * 350.f);
}

TEST_F(SpritesTest, MissingPictureGivesAnEmptySprite) {
    GLSPrite* s = GLSPrite::create("no_such_picture.png");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getFactSize().width, 0.f);
    GLMoveSprite* m = GLMoveSprite::create("no_such_picture.png");
    ASSERT_NE(m, nullptr);
}

struct MoveCase {
    float releaseDx;
    bool tap;
};

class MoveSpriteTest : public UiTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveSpriteTest, TapWithinTenPointsElseDrag) {
    GLMoveSprite* s = GLMoveSprite::create("circle_solid_350.png");
    s->setPosition(500, 500);
    scene->addChild(s);
    int taps = 0, drags = 0;
    s->setTouchFunc([&] { ++taps; });
    s->setMoveEndfunc([&] { ++drags; });
    const float dx = GetParam().releaseDx;
    touchDown(Vec2(520, 500));
    EXPECT_TRUE(GLMoveSprite::s_currentTouch);
    touchMove(Vec2(520 + dx, 500));
    touchUp(Vec2(520 + dx, 500));
    EXPECT_EQ(taps, GetParam().tap ? 1 : 0);
    EXPECT_EQ(drags, GetParam().tap ? 0 : 1);
    EXPECT_TRUE(s->getPosition().fuzzyEquals(Vec2(500 + dx, 500), 1e-3f));
    EXPECT_TRUE(s->getLastPoint().fuzzyEquals(Vec2(500, 500), 1e-3f));
    EXPECT_FALSE(GLMoveSprite::s_currentTouch);
}

INSTANTIATE_TEST_SUITE_P(Release, MoveSpriteTest,
                         ::testing::Values(MoveCase{0.f, true}, MoveCase{10.f, true}, MoveCase{10.5f, false},
                                           MoveCase{200.f, false}));

TEST_F(SpritesTest, TouchFartherThanTheFullWidthIsRefused) {
    GLMoveSprite* s = GLMoveSprite::create("circle_solid_350.png");
    s->setScale(0.2f);  // 70 points shown
    s->setPosition(500, 500);
    scene->addChild(s);
    int taps = 0;
    s->setTouchFunc([&] { ++taps; });
    // The reach from the centre is the shown width, 350 * 0.2 = 70, so 71 misses.
    tap(Vec2(500 + 71, 500));
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(GLMoveSprite::s_currentTouch);
    tap(Vec2(500 + 69, 500));  // beyond the half width, within the full width
    EXPECT_EQ(taps, 1);
}

TEST_F(SpritesTest, OnlyOneSpriteIsDraggedAtATime) {
    GLMoveSprite* a = GLMoveSprite::create("circle_solid_350.png");
    GLMoveSprite* b = GLMoveSprite::create("circle_solid_350.png");
    a->setPosition(500, 500);
    b->setPosition(520, 500);
    scene->addChild(a);
    scene->addChild(b);
    // The finger is 10 points from both centres, so either sprite could take it. The 100 point
    // move would bring a to 600 or b to 620, well past the limits tested below.
    touchDown(Vec2(510, 500));
    touchMove(Vec2(610, 500));
    touchUp(Vec2(610, 500));
    // Exactly one of the two followed the finger.
    const bool aMoved = a->getPosition().x > 550, bMoved = b->getPosition().x > 570;
    EXPECT_NE(aMoved, bMoved);
}

TEST_F(SpritesTest, RemovingTheDraggedSpriteFreesTheOthers) {
    GLMoveSprite* a = GLMoveSprite::create("circle_solid_350.png");
    a->setPosition(500, 500);
    scene->addChild(a);
    touchDown(Vec2(500, 500));
    ASSERT_TRUE(GLMoveSprite::s_currentTouch);
    // No touchUp is sent, so the removal alone has to clear the shared flag.
    a->removeFromParent();
    EXPECT_FALSE(GLMoveSprite::s_currentTouch);
}

}  // namespace
