// What the desktop says after a share or a tap on the rate button, in the
// player's language, and what the shared picture leaves out.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/scene/ScreensFixture.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "scene/AskShareBoard.h"
#include "platform/PlatformUtil.h"
#include "scene/HomeLayer.h"
#include "support/PixelCheck.h"
#include "view/RvLabel.h"
#include "view/RvNumberLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;
using screens::ScreensTest;

namespace {

// A blocked share finds a file where the shares folder should be.
enum class Action { Share, BlockedShare, Rate };

struct NoticeCase {
    const char* name;
    const char* language;
    Action action;
    // The notice; a share's notice goes on with the saved file's path.
    const char* said;
};

class DesktopNoticesTest : public ScreensTest, public ::testing::WithParamInterface<NoticeCase> {
protected:
    AppHarness::Options options() const override {
        AppHarness::Options o = ScreensTest::options();
        o.render = true;  // a share captures the screen
        o.language = GetParam().language;
        return o;
    }
    void SetUp() override {
        ScreensTest::SetUp();
        if (HasFatalFailure()) return;
        // No rating link configured, whatever the environment says.
        unsetenv("VEYRANT_RATING_URL");
        PlatformUtil::getInstance()->setHost(std::make_unique<DesktopHost>(""));
    }
    // The label on the running scene whose text starts with `text`, or null.
    static Label* labelSaying(Node* in, const std::string& text) {
        for (Node* n : in->getChildren()) {
            auto* l = dynamic_cast<Label*>(n);
            if (l && l->isVisible() && l->getString().compare(0, text.size(), text) == 0) return l;
            if (Label* deeper = labelSaying(n, text)) return deeper;
        }
        return nullptr;
    }
    // The scene's child that holds `n`.
    Node* topOf(Node* n) const {
        while (n->getParent() && n->getParent() != harness->scene()) n = n->getParent();
        return n;
    }
    // The result screen's share board, open and settled.
    AskShareBoard* openShareBoard() {
        UserData::getInstance()->setValue(BestScore, 5000);
        GameOverLayer* result = openMainResult(500, 5, 10, 0.5f, 2, 60);
        if (!result || !waitFor([&] { return result->getRowsFinished(); }, 20.0)) return nullptr;
        harness->advance(2.0);
        tapNode(result->getShareButton());
        harness->advance(2.0);
        return harness->find<AskShareBoard>();
    }
};

TEST_P(DesktopNoticesTest, SayWhatHappenedInThePlayersLanguage) {
    const NoticeCase& c = GetParam();
    std::string expected = c.said;
    if (c.action != Action::Rate) {
        if (c.action == Action::BlockedShare) {
            std::string folder = DesktopHost::sharesFolder();
            folder.pop_back();
            std::ofstream(folder) << "not a folder";
        }
        AskShareBoard* board = openShareBoard();
        ASSERT_NE(board, nullptr);
        Node* button = LanguageService::getInstance()->isChinese() ? static_cast<Node*>(board->getSessionButton())
                                                                   : static_cast<Node*>(board->getTextButton());
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(labelSaying(harness->scene(), expected), nullptr);
        tapNode(button);
        const auto shares = testsupport::hostCalls("share");
        ASSERT_EQ(shares.size(), 1u);
        const std::string saved = shares[0]["copiedTo"].asString();
        if (c.action == Action::Share) {
            ASSERT_FALSE(saved.empty());
            EXPECT_TRUE(std::filesystem::is_regular_file(saved)) << saved;
            expected += saved;
        } else {
            EXPECT_EQ(saved, "");
        }
    } else {
        tapNode(screen<HomeLayer>()->getButton("btn_rate.png"));
        ASSERT_EQ(testsupport::hostCalls("evaluate").size(), 1u);
    }
    harness->frames(2);
    // (A share's text-copied part follows the path when the clipboard took the text.)
    Label* said = labelSaying(harness->scene(), expected);
    ASSERT_NE(said, nullptr) << expected;
    // Readable: inside the window, above everything else on the scene.
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 low = said->convertToWorldSpace(Vec2::ZERO);
    const Vec2 high = said->convertToWorldSpace(Vec2(said->getContentSize().width, said->getContentSize().height));
    EXPECT_GE(low.x, 0);
    EXPECT_LE(high.x, win.width);
    EXPECT_GE(low.y, 0);
    EXPECT_LE(high.y, win.height);
    Node* top = topOf(said);
    for (Node* n : harness->scene()->getChildren())
        if (n != top) {
            EXPECT_LT(n->getLocalZOrder(), top->getLocalZOrder());
        }
    // Then it goes by itself within seconds.
    harness->advance(5.0);
    EXPECT_EQ(labelSaying(harness->scene(), expected), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, DesktopNoticesTest,
    ::testing::Values(NoticeCase{"ShareEnglish", "en", Action::Share, "Picture saved as "},
                      NoticeCase{"ShareChinese", "zh", Action::Share, "图片已保存为 "},
                      NoticeCase{"BlockedShareEnglish", "en", Action::BlockedShare, "The picture could not be saved"},
                      NoticeCase{"BlockedShareChinese", "zh", Action::BlockedShare, "图片未能保存"},
                      NoticeCase{"RateEnglish", "en", Action::Rate, "Rating is not available in this version"},
                      NoticeCase{"RateChinese", "zh", Action::Rate, "此版本暂不支持评分"}),
    [](const ::testing::TestParamInfo<NoticeCase>& i) { return std::string(i.param.name); });

class SharedPictureTest : public ScreensTest {
protected:
    AppHarness::Options options() const override {
        AppHarness::Options o = ScreensTest::options();
        o.render = true;
        return o;
    }
};

// The picture shows the result, not the screen's back, share and replay buttons.
TEST_F(SharedPictureTest, LeavesOutTheScreensOwnButtons) {
    UserData::getInstance()->setValue(BestScore, 5000);
    GameOverLayer* result = openMainResult(500, 5, 10, 0.5f, 2, 60);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitFor([&] { return result->getRowsFinished(); }, 20.0));
    harness->advance(2.0);
    Image* live = harness->screenshot();
    ASSERT_NE(live, nullptr);
    live->retain();
    tapNode(result->getShareButton());
    Image* captured = Image::createWithFile(FileUtils::getInstance()->getWritablePath() + "capture.jpg");
    ASSERT_NE(captured, nullptr);
    ASSERT_EQ(captured->getWidth(), live->getWidth());
    ASSERT_EQ(captured->getHeight(), live->getHeight());
    // Mean colour distance between the two pictures over a node's box.
    auto change = [&](Node* n) {
        const Size s = n->getContentSize();
        const Vec2 a = n->convertToWorldSpace(Vec2::ZERO);
        const Vec2 b = n->convertToWorldSpace(Vec2(s.width, s.height));
        const Rect r(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        const pixels::Region p = pixels::measure(live, r), q = pixels::measure(captured, r);
        return (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3;
    };
    EXPECT_GT(change(result->getBackButton()), 25);
    EXPECT_GT(change(result->getShareButton()), 25);
    EXPECT_GT(change(result->getSecondButton()), 25);
    // The rest of the screen is in the picture as it was.
    EXPECT_LT(change(result->getScoreLabel()), 8);
    // And the buttons are back on the screen.
    EXPECT_TRUE(result->getShareButton()->isVisible());
    EXPECT_TRUE(result->getBackButton()->isVisible());
    live->release();
}

}  // namespace
