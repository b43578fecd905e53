// The share board: the screenshot, the flash and capture sound, the buttons
// by language and record, the delayed fly-in, and the shares the desktop
// host receives.
#include <filesystem>

#include "SharingFixture.h"
#include "engine/core/Layer.h"
#include "scene/AskShareBoard.h"
#include "platform/ShareText.h"
#include "scene/games/GameData.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

// Adds the board helpers to whichever sharing fixture is given as Base, so that the English and
// the Chinese tests use the same ones. Base is a dependent type, so its members are reached
// through this->.
template <typename Base>
class Board : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        // A skip or a fatal failure in Base::SetUp only returns from that function, so it has to
        // be asked for here before the scene is touched.
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        // A result screen below the board.
        this->scene->addChild(LayerColor::create(Color4B(40, 120, 200, 255)), -100);
        this->step();
    }
    // Opens a board and lets the flash and the fly-in finish.
    AskShareBoard* open(bool record) {
        AskShareBoard* b = AskShareBoard::create(record);
        if (!b) return nullptr;
        b->runEnter();
        // 1.5 s in all: 0.25 s each for the flash to rise and fall, 0.2 s to spare while the
        // content is built, 0.3 s in which the buttons stay hidden and 0.5 s for the fly-in.
        this->advance(0.25f * 2 + 0.2f + 0.3f + 0.5f);
        return b;
    }
    // A node's position is given in its parent's space, so the parent converts it; tap needs the
    // result in world space.
    static Vec2 worldOf(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
};
using ShareBoardEnglishTest = Board<sharetest::SharingTest>;
using ShareBoardChineseTest = Board<sharetest::ChineseSharingTest>;

TEST_F(ShareBoardEnglishTest, CreationCapturesFlashesAndPlaysTheCaptureSound) {
    AskShareBoard* b = AskShareBoard::create(false);
    ASSERT_NE(b, nullptr);
    b->runEnter();
    const std::string capture = (std::filesystem::path(dataDir) / "capture.jpg").string();
    // No time has been advanced yet, so the picture must already be on disk and the sound started
    // by the end of create and runEnter.
    EXPECT_TRUE(std::filesystem::is_regular_file(capture));
    EXPECT_EQ(effectStarts("sound_capture.mp3"), 1);

    // The flash at z-order 1000 with the content built only after it. Held,
    // so that it can still be asked for its parent once it removed itself.
    RefPtr<Node> flash;
    // The flash is found among the scene's children by its z-order, as it is not a child of the
    // board. If none has 1000, the pointer stays null and the assertion below ends the test.
    for (Node* c : scene->getChildren())
        if (c->getLocalZOrder() == 1000) flash = c;
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getOpacity(), 0);
    advance(0.25f);
    // Opacity runs from 0 to 255. The margins of 15 here and at the end of the fade allow for
    // steps that don't land exactly on the peak or the end.
    EXPECT_GT(flash->getOpacity(), 240);
    advance(0.25f);
    EXPECT_LT(flash->getOpacity(), 15);
    // At 0.5 s the buttons don't exist yet, so the getter gives null; code that uses a board this
    // early has to expect that.
    EXPECT_EQ(b->getTextButton(), nullptr);
    advance(0.25f);
    EXPECT_EQ(b->getImagePath(), capture);
    ASSERT_NE(b->getTextButton(), nullptr);
    EXPECT_EQ(flash->getParent(), nullptr) << "the flash removes itself";

    // Hidden for 0.3 s, then the buttons fly in.
    EXPECT_FALSE(b->getTextButton()->isVisible());
    EXPECT_FALSE(b->getBackButton()->isVisible());
    advance(0.35f);
    EXPECT_TRUE(b->getTextButton()->isVisible());
    EXPECT_TRUE(b->getBackButton()->isVisible());
    advance(0.5f);
    // 1.6 s after runEnter (three times 0.25, then 0.35 and 0.5) the fly-in is over, so the
    // resting positions can be compared exactly.
    EXPECT_EQ(b->getTextButton()->getPosition(), Vec2(960, 270));
    EXPECT_NEAR(b->getThumbnail()->getScale(), 0.5f, 1e-3);
    EXPECT_EQ(b->getThumbnail()->getPosition(), Vec2(960, 690));
    ASSERT_NE(b->getScreenshotSprite(), nullptr);
}

TEST_F(ShareBoardEnglishTest, TextButtonSharesTheScoreWithTheScreenshot) {
    struct Row {
        bool record;
        std::string caption;
        bool headline;
    };
    // Without a record the button reads "Share" and there is no headline; with one it reads
    // "Challenge" and the headline appears. The shared text is the same for both.
    const Row rows[] = {{false, "Share", false}, {true, "Challenge", true}};
    for (const Row& r : rows) {
        GameData::getInstance()->score = 2340;
        // Both rows run in one test, so the log is emptied to let the count of one share below
        // stand for this row alone.
        testsupport::clearHostCalls();
        AskShareBoard* b = open(r.record);
        ASSERT_NE(b, nullptr);
        RefPtr<AskShareBoard> keep(b);  // still asked for its parent once closed
        EXPECT_EQ(b->getSessionButton(), nullptr);
        EXPECT_EQ(b->getTimelineButton(), nullptr);
        ASSERT_NE(b->getTextButton(), nullptr);
        EXPECT_EQ(b->getTextButton()->getCaptionLabel()->getString(), r.caption);
        EXPECT_EQ(b->getHeadline() != nullptr, r.headline);
        if (r.headline) {
            EXPECT_EQ(b->getHeadline()->getString(), "New record! Challenge your friends!");
            EXPECT_EQ(b->getHeadline()->getPosition(), Vec2(960, 1030));
        }
        tap(worldOf(b->getTextButton()));
        const auto calls = shares();
        ASSERT_EQ(calls.size(), 1u) << r.caption;
        EXPECT_EQ(calls[0]["text"].asString(), "Just scored 2340 in #Veyrant! Think you can beat it?\n" +
                                                   ShareText::getStoreLinksText());
        EXPECT_EQ(calls[0]["image"].asString(), b->getImagePath());
        EXPECT_EQ(calls[0]["flag"].asInt(), 1);
        EXPECT_EQ(calls[0]["target"].asInt(), 0);
        EXPECT_FALSE(calls[0]["copiedTo"].asString().empty());
        // Still open after the share; the back button closes it.
        EXPECT_NE(b->getParent(), nullptr);
        // The tap alone is not relied on to detach the board; a step follows before the parent is
        // checked.
        tap(worldOf(b->getBackButton()));
        step();
        EXPECT_EQ(b->getParent(), nullptr);
    }
}

TEST_F(ShareBoardChineseTest, MessengerButtonsShareThePictureAloneToFriendAndTimeline) {
    struct Row {
        bool record;
    };
    // In Chinese the record flag changes only the headline: both rows expect the same two buttons
    // and the same shares.
    for (const Row r : {Row{false}, Row{true}}) {
        testsupport::clearHostCalls();
        AskShareBoard* b = open(r.record);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getTextButton(), nullptr);
        ASSERT_NE(b->getSessionButton(), nullptr);
        ASSERT_NE(b->getTimelineButton(), nullptr);
        EXPECT_FLOAT_EQ(b->getSessionButton()->getInitScale(), 0.55f);
        EXPECT_FLOAT_EQ(b->getTimelineButton()->getInitScale(), 0.55f);
        EXPECT_EQ(b->getSessionButton()->getPosition(), Vec2(710, 270));
        EXPECT_EQ(b->getTimelineButton()->getPosition(), Vec2(1210, 270));
        EXPECT_EQ(b->getHeadline() != nullptr, r.record);
        if (r.record) {
            EXPECT_EQ(b->getHeadline()->getString(), "破记录了！去挑战朋友吧！");
        }

        tap(worldOf(b->getSessionButton()));
        advance(0.2f);
        tap(worldOf(b->getTimelineButton()));
        const auto calls = shares();
        ASSERT_EQ(calls.size(), 2u);
        // The shares come back in the order of the taps, so the index is also the expected target:
        // 0 for the session button, 1 for the timeline button.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(calls[i]["text"].asString(), "");
            EXPECT_EQ(calls[i]["image"].asString(), b->getImagePath());
            EXPECT_EQ(calls[i]["flag"].asInt(), 1);
            EXPECT_EQ(calls[i]["target"].asInt(), i);
        }
        // The board is closed before the next row opens its own. Nothing holds a reference to it
        // here, so it must not be used after this step.
        b->runLeave();
        step();
    }
}

TEST_F(ShareBoardEnglishTest, BoardClosedDuringTheFlashIsNotBuiltOnTheScreen) {
    AskShareBoard* b = AskShareBoard::create(false);
    ASSERT_NE(b, nullptr);
    b->runEnter();
    // 0.1 s is still within the flash's 0.25 s rise. The 1.5 s after leaving run well past the
    // moment when the content would have been built, so a callback left behind would show up.
    advance(0.1f);
    b->runLeave();
    advance(1.5f);
    for (Node* c : scene->getChildren()) EXPECT_NE(c->getLocalZOrder(), 1000) << "the flash is gone";
    EXPECT_TRUE(shares().empty());
}

}  // namespace
