// Texts that follow the language, with the device set to Chinese.
#include "UiFixture.h"
#include "engine/core/Scene.h"
#include "data/LanguageService.h"
#include "scene/BaseBoard.h"
#include "view/LoadingActivity.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

// The override of language() picks the language for every test of this class, so the tests
// themselves only compare what the views chose.
class ChineseTest : public uitest::UiTest {
protected:
    std::string language() const override { return "zh"; }
    // The loading text is reached through static calls, so one left showing by a failed check is
    // taken down here, before the base class clears up the rest.
    void TearDown() override {
        LoadingActivity::hide();
        uitest::UiTest::TearDown();
    }
};

TEST_F(ChineseTest, WaitingTextAndFonts) {
    EXPECT_EQ(RvLabel::getLanguageFontName(), "cn_content.ttf");
    LoadingActivity::show();
    ASSERT_NE(LoadingActivity::getShown(), nullptr);
    // The label is taken as the first child; a child added before it would make the cast fail.
    auto* label = dynamic_cast<Label*>(LoadingActivity::getShown()->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "请稍候...");
    EXPECT_EQ(label->getFontFile(), "cn_content.ttf");
    // Right text and font name do not prove that anything was laid out; a width above 200 for
    // these six characters does.
    EXPECT_GT(label->getContentSize().width, 200);
}

TEST_F(ChineseTest, CaptionsAndTitlesUseTheChineseFont) {
    RvTextButton* b = RvTextButton::create("确定", nullptr, 40, Size(200, 80));
    EXPECT_EQ(b->getCaptionLabel()->getFontFile(), "cn_content.ttf");
    BaseBoard* board = BaseBoard::create();
    EXPECT_EQ(board->getTitleLabel()->getFontFile(), "cn_content.ttf");
    EXPECT_EQ(board->getTitleLabel()->getFontSize(), 60);
}

}  // namespace
