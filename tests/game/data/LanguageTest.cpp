// Language choice, the real language table and a small fixture table.
#include "DataFixture.h"
#include "data/LanguageService.h"
#include "data/XMLParser.h"

using datatest::ChineseDataTest;
using datatest::DataTest;

namespace {

// A raw string, so \n in the second row stays a backslash and an n in the file, as an escape. The
// other rows each hold one special case: a key used twice, attributes left out, an element that is
// not a row, and a row nested one level too deep.
const char* const kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<table>
  <row cn="开始" en="Start" jp="スタート" cn_tr="開始"/>
  <row cn="两行\n文字" en="Two\nlines" jp="二行" cn_tr="兩行"/>
  <row cn="重复" en="first" jp="最初"/>
  <note cn="注释" en="not a row"/>
  <group><row cn="里面" en="nested rows are not read"/></group>
  <row cn="重复" en="second" jp="二番目" cn_tr="第二"/>
  <row cn="只有英文" en="English only"/>
</table>
)";

class FixtureTest : public DataTest {
protected:
    // The search path is set after the base class has done its own set-up, so the fixture table is
    // the one found and not the real one.
    void SetUp() override {
        DataTest::SetUp();
        res.write("language.xml", kFixture);
        eng::FileUtils::getInstance()->setSearchPaths({res.path()});
    }
};

class JapaneseFixtureTest : public FixtureTest {
protected:
    std::string language() const override { return "ja"; }
};

// This device code selects language type 19, whose texts come from the cn_tr column.
class TraditionalTest : public DataTest {
protected:
    std::string language() const override { return "zh_TW"; }
};

}  // namespace

// 1, 9 and 19 are kept as they are, while 2 becomes 0 although it lies inside the range. Numbers
// below 0 or from 20 up also become 0, which is English.
TEST(LanguageNumberTest, DeviceNumbersMapToShownLanguages) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {9, 9}, {19, 19}, {-1, 0}, {100, 0}, {20, 0}};
    for (const auto& c : cases) EXPECT_EQ(LanguageService::languageFromDeviceNumber(c.first), c.second) << c.first;
}

TEST_F(DataTest, EnglishDevice) {
    LanguageService* lang = LanguageService::getInstance();
    EXPECT_TRUE(lang->isEnglish());
    EXPECT_FALSE(lang->isChinese() || lang->isJanpanese());
    EXPECT_EQ(lang->getCurrentLanguageType(), 0);
}

// On a Chinese device the key itself is the text. A key that is not in the table comes back
// unchanged too, so a forgotten row shows only in the other languages.
TEST_F(ChineseDataTest, ChineseTextIsShownAsWritten) {
    LanguageService* lang = LanguageService::getInstance();
    lang->load();
    EXPECT_TRUE(lang->isChinese());
    for (const char* key : {"坚持%d秒", "", "不在表里", "根据您的水平\n推荐了这个武器"}) EXPECT_EQ(lang->getText(key), key);
}

// Here an unknown key gives an empty string and not the key. Callers pass real line breaks, as the
// file's escapes are matched and replaced inside the service.
TEST_F(DataTest, RealTableInEnglish) {
    LanguageService* lang = LanguageService::getInstance();
    lang->load();
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"基础", "Basic"},
        {"坚持%d秒", "Survive for %d seconds"},
        {"根据您的水平\n推荐了这个武器", "Based on your skill,\nwe recommend this weapon"},
        {"根据您的水平\\n推荐了这个武器", ""},  // the escape itself is no key
        {"不在表里", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(lang->getText(c.key), c.text) << c.key;
}

TEST_F(TraditionalTest, RealTableInTraditionalChinese) {
    LanguageService* lang = LanguageService::getInstance();
    lang->load();
    EXPECT_EQ(lang->getCurrentLanguageType(), 19);
    EXPECT_EQ(lang->getText("基础"), "基礎");
}

// Only row elements directly below the root count, so both the note and the row inside the group
// read as unknown keys.
TEST_F(FixtureTest, FixtureTableInEnglish) {
    LanguageService* lang = LanguageService::getInstance();
    lang->load();
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"开始", "Start"},
        {"两行\n文字", "Two\nlines"},  // real break finds the escaped key; the text gets real breaks
        {"重复", "second"},            // the later row wins
        {"只有英文", "English only"},
        {"注释", ""},
        {"里面", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(lang->getText(c.key), c.text) << c.key;
}

// A missing jp attribute does not fall back to the English text: the last key has one in English
// but stays empty here.
TEST_F(JapaneseFixtureTest, MissingAttributesReadAsEmpty) {
    LanguageService* lang = LanguageService::getInstance();
    lang->load();
    EXPECT_TRUE(lang->isJanpanese());
    EXPECT_EQ(lang->getText("开始"), "スタート");
    EXPECT_EQ(lang->getText("重复"), "二番目");
    EXPECT_EQ(lang->getText("只有英文"), "");
}

// The two arguments are not interchangeable. An escape in the stored text stands for a real line
// break, while the key is taken literally. That is why two identical texts containing the escape
// do not match: the stored one counts as having a real break, the key as having a backslash and an
// n.
TEST_F(FixtureTest, CompareString) {
    LanguageService* lang = LanguageService::getInstance();
    struct Case {
        const char* key;
        const char* stored;
        bool equal;
    };
    const Case cases[] = {{"a\nb", "a\\nb", true},   {"a\nb", "a\nb", true},    {"a\\nb", "a\\nb", false},
                          {"ab", "a\\nb", false},     {"", "", true},            {"a\n\nb", "a\\n\\nb", true}};
    for (const Case& c : cases) EXPECT_EQ(lang->compareString(c.key, c.stored), c.equal) << c.stored;
}

TEST_F(FixtureTest, ParserRows) {
    auto rows = XMLParser::praseXml01("language.xml", {"cn", "en", "cn_tr"});
    // Both rows with the repeated key are counted, so the parser returns duplicates in file order
    // and the choice of the later one is made in LanguageService.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].at("cn"), "开始");
    EXPECT_EQ(rows[1].at("en"), "Two\\nlines");  // the parser keeps the escape
    EXPECT_EQ(rows[2].at("cn_tr"), "");
    // Each row has exactly the attributes asked for: one missing from the file is present but
    // empty, and jp, which was not requested, is not there at all.
    EXPECT_EQ(rows[4].size(), 3u);
    EXPECT_EQ(rows[4].count("jp"), 0u);
    EXPECT_TRUE(XMLParser::praseXml01("absent.xml", {"cn"}).empty());
}

// No file, an empty one, a row cut off in the middle, plain text and a bare declaration must all
// give zero rows without a crash.
TEST_F(DataTest, BrokenOrMissingTablesLeaveEnglishEmpty) {
    const char* const files[] = {nullptr, "", "<table><row cn=\"开始\" en=\"Start\"", "not xml at all", "<?xml?>"};
    for (const char* content : files) {
        if (content)
            res.write("language.xml", content);
        else
            std::filesystem::remove(res.path() + "/language.xml");
        eng::FileUtils::getInstance()->setSearchPaths({res.path()});
        // Drops remembered lookups, so that each round searches for the file again after it was
        // replaced or removed.
        eng::FileUtils::getInstance()->purgeCachedEntries();
        EXPECT_TRUE(XMLParser::praseXml01("language.xml", {"cn", "en"}).empty()) << (content ? content : "(none)");
    }
    // The last content of the loop, a bare declaration, is still in place, so loading finds no
    // rows and every lookup comes back empty.
    LanguageService* lang = LanguageService::getInstance();
    lang->load();
    EXPECT_EQ(lang->getText("开始"), "");
    EXPECT_EQ(lang->getText("基础"), "");
}
