// The end-of-run marks: pictures per kind, and the callback 1.45 s after show.
#include "DisplaysFixture.h"
#include "scene/games/GameEndMark.h"

using namespace displaystest;

namespace {

// One kind of ending and what its mark should show.
struct MarkCase {
    GameEndType type;
    const char* text;
    const char* logo;
    // Miss is given a logo picture like the others but keeps it hidden, so the picture and its
    // visibility are checked separately.
    bool logoShown;
};

class EndMarkTest : public DisplaysTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(EndMarkTest, PicturesAndPlaces) {
    const MarkCase c = GetParam();
    GameEndMark* mark = GameEndMark::create(c.type, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(pictureOf(mark->getTextSprite()), c.text);
    EXPECT_EQ(pictureOf(mark->getLogoSprite()), c.logo);
    EXPECT_EQ(mark->getLogoSprite()->isVisible(), c.logoShown);
    // Positions are relative to the mark itself, with the text above its middle and the logo below
    // it.
    EXPECT_EQ(mark->getTextSprite()->getPosition(), eng::Vec2(0, 150));
    EXPECT_EQ(mark->getLogoSprite()->getPosition(), eng::Vec2(0, -100));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndMarkTest,
                         ::testing::Values(MarkCase{TimeOver, "timeover_text.png", "timeover_logo.png", true},
                                           MarkCase{LifeOver, "lifeover_text.png", "lifeover_logo.png", true},
                                           MarkCase{Miss, "miss_text.png", "lifeover_logo.png", false}));

TEST_F(DisplaysTest, EndMarkCallsBackAfterOneAndAHalfSecondsOnce) {
    int calls = 0;
    // The callback only counts, so both a missing call and a repeated one would show.
    GameEndMark* mark = GameEndMark::create(TimeOver, [&] { ++calls; });
    mark->show();
    ASSERT_EQ(mark->getParent(), scene);
    EXPECT_EQ(mark->getPosition(), eng::Vec2(win().width / 2, win().height / 2));
    EXPECT_EQ(mark->getScale(), 0.f);

    advance(0.5f);
    EXPECT_NEAR(mark->getScale(), 1.1f, 0.02f);
    EXPECT_GT(mark->getTextSprite()->getOpacity(), 240);
    // Stops two frames of 1/60 s short of 1.45 s, and the next step ends two frames past it. The
    // call must fall inside that window of four frames.
    advance(1.45f - 0.5f - 2 / 60.f);
    EXPECT_EQ(calls, 0);
    advance(4 / 60.f);
    EXPECT_EQ(calls, 1);
    // It stays in the scene, shrunk and transparent, and never calls again.
    advance(2.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mark->getParent(), scene);
    EXPECT_EQ(mark->getScale(), 0.f);
    EXPECT_EQ(mark->getTextSprite()->getOpacity(), 0);
}

TEST_F(DisplaysTest, EndMarkWithoutCallbackEndsQuietly) {
    GameEndMark* mark = GameEndMark::create(Miss, nullptr);
    mark->show();
    // Runs past 1.45 s, when the callback would be due, to show that a null one does not stop the
    // mark from finishing.
    advance(2.f);
    EXPECT_EQ(mark->getScale(), 0.f);
}

}  // namespace
