// Japanese and traditional Chinese players: texts from their column of the
// language table, set in the system font "Arial", drawn by an installed face
// that has their glyphs, and no log line per label on the way.
#include "UiFixture.h"
#include "data/LanguageService.h"
#include "engine/render/FontCache.h"
#include "scene/BaseBoard.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

#include <SDL_ttf.h>

using namespace eng;

namespace {

struct LanguageCase {
    const char* code;
    int number;
    const char* ok;  // the table's text for "确定"
};

class OtherLanguagesTest : public uitest::UiTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    std::string language() const override { return GetParam().code; }
    bool loadsLanguageTable() const override { return true; }
};

// Every glyph of the label's text is in the face it draws with.
void expectGlyphsCovered(Label* l) {
    ASSERT_NE(l, nullptr);
    TTF_Font* f = FontCache::getInstance()->open(FontFace{l->getResolvedFontPath(), 0}, 40);
    ASSERT_NE(f, nullptr) << l->getResolvedFontPath();
    EXPECT_TRUE(FontCache::missingGlyphs(f, utf8ToCodepoints(l->getString())).empty())
        << l->getString() << " via " << l->getResolvedFontPath();
}

TEST_P(OtherLanguagesTest, TextsComeFromTheirColumnInArialWithEveryGlyph) {
    LanguageService* lang = LanguageService::getInstance();
    EXPECT_EQ(lang->getCurrentLanguageType(), GetParam().number);
    EXPECT_FALSE(lang->isChinese());
    EXPECT_FALSE(lang->isEnglish());
    EXPECT_EQ(RvLabel::getLanguageFontName(), "Arial");
    EXPECT_EQ(lang->getText("确定"), GetParam().ok);

    RvTextButton* b = RvTextButton::create(lang->getText("确定"), nullptr, 40, Size(200, 80));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getCaptionLabel()->getLabelType(), Label::Type::SYSTEM_FONT);
    EXPECT_EQ(b->getCaptionLabel()->getSystemFontName(), "Arial");
    expectGlyphsCovered(b->getCaptionLabel());

    BaseBoard* board = BaseBoard::create();
    board->getTitleLabel()->setString(lang->getText("近15次成绩"));
    EXPECT_FALSE(board->getTitleLabel()->getString().empty());
    expectGlyphsCovered(board->getTitleLabel());

    for (const char* key : {"挑战成功!", "新难度解锁!", "根据您的水平\n推荐了这个武器", "左侧瞄准，右侧射击"}) {
        RvLabel* l = RvLabel::create(lang->getText(key), 50, Size::ZERO, TextHAlignment::CENTER,
                                     TextVAlignment::CENTER, RvLabel::getLanguageFontName());
        ASSERT_NE(l, nullptr) << key;
        EXPECT_FALSE(l->getString().empty()) << key;
        expectGlyphsCovered(l);
        EXPECT_GT(l->getContentSize().width, 80) << key;
    }
    EXPECT_EQ(logLinesContaining("Label:"), 0);
    EXPECT_EQ(logLinesContaining("FontCache:"), 0);
}

INSTANTIATE_TEST_SUITE_P(JapaneseAndTraditionalChinese, OtherLanguagesTest,
                         ::testing::Values(LanguageCase{"ja", 9, "決定"}, LanguageCase{"zh_TW", 19, "確定"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& i) {
                             return std::string(i.param.code == std::string("ja") ? "Japanese" : "TraditionalChinese");
                         });

}  // namespace
