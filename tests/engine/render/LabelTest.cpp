/*
 * Draws text through the engine and checks sizes, chosen font faces, log output and the pixels
 * that reach the view. The pixel tests create a Label, add it to the fixture's scene, run frame()
 * and measure what share of a rectangle passes a colour test, so they tolerate differing glyph
 * shapes. The font tests also take the label's resolved path, open that face through FontCache and
 * ask which code points it lacks. Two tests send the log to a temporary file and put the previous
 * target back before they count its lines.
 */
#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/render/FontCache.h"
#include "engine/render/Label.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

#include <SDL_ttf.h>

using namespace eng;

namespace rt {

TEST_F(RenderTest, ChineseTextInASystemFontDrawsGlyphPixels) {
    struct Case {
        const char* family;
        const char* text;
    };
    const Case cases[] = {{"Arial", "中文测试"}, {"", "分数x2"}, {"Arial", "ひらがなカタカナ"}};
    for (const Case& c : cases) {
        Label* l = Label::createWithSystemFont(c.text, c.family, 40);
        ASSERT_NE(l, nullptr);
        EXPECT_GT(l->getContentSize().width, 60) << c.text;
        l->setPosition(240, 160);
        scene->addChild(l);
        // The label is a direct child of the scene and one design unit is one pixel, so its
        // bounding box can serve as the rectangle to measure in the frame.
        Rect box = l->getBoundingBox();
        Region r = measure(frame(), box, isBright);
        // Glyph strokes cover part of the box, not all of it.
        EXPECT_GT(r.coverage, 0.08) << c.text << " via " << l->getResolvedFontPath();
        EXPECT_LT(r.coverage, 0.8) << c.text;
        // The cases share one position, so a label left in the scene would be drawn along with the
        // next one and count towards its coverage.
        l->removeFromParent();
    }
}

// Japanese and traditional Chinese players get their texts in the system
// font "Arial", which has no CJK glyphs: an installed face with every glyph
// draws them, found once and kept for the next texts, without log lines.
TEST_F(RenderTest, ArialDrawsJapaneseAndTraditionalChineseInACoveringFaceQuietly) {
    TempDir dir;
    const std::string previousLog = getLogFile();
    setLogFile(dir / "log.txt");
    struct Case {
        const char* first;
        const char* next;  // set on the same label afterwards
    };
    const Case cases[] = {
        {"ひらがな・カタカナと漢字", "20秒以内に的を25個撃破"},
        {"チャレンジ成功!", "平均反応時間0.60秒以内\nミスショット禁止"},
        {"挑戰成功!新難度解鎖", "根據您的水平\n推薦了這個武器"},
        {"點擊按鈕射擊", "20秒內擊殺25個靶子"},
    };
    FontCache* fc = FontCache::getInstance();
    for (const Case& c : cases) {
        Label* l = Label::createWithSystemFont(c.first, "Arial", 40);
        ASSERT_NE(l, nullptr);
        const std::string arial = FontCache::getInstance()->resolveSystemFont("Arial").path;
        const std::string face = l->getResolvedFontPath();
        // A path other than Arial's own shows that the label fell back to another face; the glyph
        // check below shows that this face covers the text.
        EXPECT_NE(face, arial) << c.first;
        TTF_Font* f = fc->open(FontFace{face, 0}, 40);
        ASSERT_NE(f, nullptr) << face;
        EXPECT_TRUE(FontCache::missingGlyphs(f, utf8ToCodepoints(c.first)).empty()) << c.first << " via " << face;

        l->setPosition(240, 160);
        scene->addChild(l);
        Region r = measure(frame(), l->getBoundingBox(), isBright);
        EXPECT_GT(r.coverage, 0.08) << c.first << " via " << face;
        EXPECT_LT(r.coverage, 0.8) << c.first;

        l->setString(c.next);
        // f was opened from the earlier path, so the glyph check that follows concerns the label's
        // current face only while the path stays the same. Line breaks in the later texts must not
        // be reported as missing glyphs.
        EXPECT_EQ(l->getResolvedFontPath(), face) << c.next;
        EXPECT_TRUE(FontCache::missingGlyphs(f, utf8ToCodepoints(c.next)).empty()) << c.next;
        l->removeFromParent();
    }
    setLogFile(previousLog);
    EXPECT_EQ(testsupport::countLogLines(dir / "log.txt", "Label:"), 0);
    EXPECT_EQ(testsupport::countLogLines(dir / "log.txt", "FontCache:"), 0);
}

// A character no installed font has costs one line per process, not one per
// label, and the rest of the text still finds a face with its glyphs.
TEST_F(RenderTest, ACharacterNoFontHasIsReportedOnceAndTheRestIsDrawn) {
    TempDir dir;
    const std::string previousLog = getLogFile();
    setLogFile(dir / "log.txt");
    const uint32_t unassigned = 0x0378;  // no character there, so no font has it
    std::vector<Label*> labels;
    for (const char* text : {"日本語\u0378のテスト", "繁體\u0378中文", "abc\u0378"}) {
        Label* l = Label::createWithSystemFont(text, "Arial", 30);
        ASSERT_NE(l, nullptr);
        TTF_Font* f = FontCache::getInstance()->open(FontFace{l->getResolvedFontPath(), 0}, 30);
        ASSERT_NE(f, nullptr);
        // Equality with a one-element list demands two things: the unassigned code point is
        // missing, and the rest of the text has glyphs in the chosen face.
        EXPECT_EQ(FontCache::missingGlyphs(f, utf8ToCodepoints(text)), std::vector<uint32_t>{unassigned}) << text;
        labels.push_back(l);
    }
    setLogFile(previousLog);
    EXPECT_TRUE(FontCache::getInstance()->hasUncoverable(unassigned));
    // At most one, not exactly one: the report is made once per process, so an earlier test may
    // have caused it before the log was redirected.
    EXPECT_LE(testsupport::countLogLines(dir / "log.txt", "no installed font"), 1);
    EXPECT_EQ(testsupport::countLogLines(dir / "log.txt", "Label:"), 0);
}

TEST_F(RenderTest, TrueTypeLabelNeedsItsFontFile) {
    EXPECT_EQ(Label::createWithTTF("x", "no_such_font.ttf", 20), nullptr);
    // A real font file, wherever fontconfig has it.
    std::string dejavu = FontCache::getInstance()->resolveSystemFont("DejaVu Sans").path;
    ASSERT_FALSE(dejavu.empty());
    Label* l = Label::createWithTTF("Hello", dejavu, 30);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLabelType(), Label::Type::TTF);
    EXPECT_GT(l->getContentSize().width, 40);
}

TEST_F(RenderTest, WrappingAndAlignmentFollowTheBox) {
    Label* l = Label::createWithSystemFont("one two three four five six seven", "DejaVu Sans", 20, Size(120, 0),
                                           TextHAlignment::CENTER);
    EXPECT_GE(l->getStringNumLines(), 3);
    // The width is exactly the box's 120, not that of the longest line; the height, passed as 0,
    // grows with the number of lines.
    EXPECT_EQ(l->getContentSize().width, 120);
    Label* single = Label::createWithSystemFont("one", "DejaVu Sans", 20);
    EXPECT_GT(l->getContentSize().height, 2.5f * single->getContentSize().height);
    // Chinese has no spaces to break at: 15 characters at size 20 need about 300 units, so a box
    // of 100 forces breaks between characters.
    Label* cjk = Label::createWithSystemFont("这是一个很长的中文句子需要换行", "", 20, Size(100, 0));
    EXPECT_GE(cjk->getStringNumLines(), 2);
    Label* lines = Label::createWithSystemFont("a\nb\nc", "DejaVu Sans", 20);
    EXPECT_EQ(lines->getStringNumLines(), 3);

    // Right alignment puts the ink at the right of a wide box.
    Label* right = Label::createWithSystemFont("ab", "DejaVu Sans", 30, Size(300, 60), TextHAlignment::RIGHT,
                                               TextVAlignment::CENTER);
    right->setAnchorPoint(Vec2(0, 0));
    right->setPosition(0, 0);
    scene->addChild(right);
    Image* img = frame();
    // The box spans x 0 to 300. Right-aligned ink falls within its last 80 units, while centred
    // ink would sit around x = 150 and leave that strip empty.
    EXPECT_GT(measure(img, Rect(220, 0, 80, 60), isBright).coverage, 0.05);
    EXPECT_LT(measure(img, Rect(0, 0, 150, 60), isBright).coverage, 0.01);
}

TEST_F(RenderTest, OutlineShadowAndTextColourAreDrawn) {
    // Blue passes none of isRed, isGreen and isDark (its channels sum to 255, the limit for dark
    // is 120), so whatever those tests count comes from the labels.
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Label* plain = Label::createWithSystemFont("WWW", "DejaVu Sans", 40);
    Label* outlined = Label::createWithSystemFont("WWW", "DejaVu Sans", 40);
    outlined->enableOutline(Color4B(255, 0, 0, 255), 3);
    EXPECT_GT(outlined->getContentSize().width, plain->getContentSize().width + 4);
    outlined->setTextColor(Color4B(0, 255, 0, 255));
    outlined->setPosition(240, 160);
    scene->addChild(outlined);
    Image* img = frame();
    Rect box = outlined->getBoundingBox();
    EXPECT_GT(measure(img, box, isRed).coverage, 0.03);
    EXPECT_GT(measure(img, box, isGreen).coverage, 0.05);

    Label* shadowed = Label::createWithSystemFont("WWW", "DejaVu Sans", 40);
    shadowed->enableShadow(Color4B(0, 0, 0, 255), Size(4, -4), 0);
    shadowed->setPosition(240, 60);
    scene->addChild(shadowed);
    img = frame();
    EXPECT_GT(measure(img, shadowed->getBoundingBox(), isDark).coverage, 0.03);
}

// A label whose text grows and shrinks (and empties) composes into reused
// memory: each text must draw exactly as a label made afresh with it, plain
// and with an outline and a blurred shadow.
TEST_F(RenderTest, ALabelWhoseTextChangesDrawsAsOneMadeAfresh) {
    // The lengths run 2, 7, 1, 0, 14, 1, 2: the text grows, shrinks, vanishes and then passes its
    // former maximum, so pixels left over from a longer text would show in a shorter one.
    const char* const texts[] = {"12", "1234567", "7", "", "98765432109876", "3", "WW"};
    for (bool effects : {false, true}) {
        auto make = [&](const char* text) {
            Label* l = Label::createWithSystemFont(text, "DejaVu Sans", 40);
            if (effects) {
                l->enableOutline(Color4B(255, 0, 0, 255), 2);
                l->enableShadow(Color4B(0, 0, 0, 255), Size(3, -3), 2);
            }
            l->setTextColor(Color4B(255, 255, 120, 255));
            l->setPosition(240, 160);
            return l;
        };
        Label* changing = make("8");
        scene->addChild(changing);
        frame();
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + (effects ? " with effects" : ""));
            changing->setString(text);
            changing->setVisible(true);
            Image* shown = frame();
            ASSERT_NE(shown, nullptr);
            const std::vector<unsigned char> reused(shown->getData(), shown->getData() + shown->getDataLen());
            // Both labels stand at the same point, so the old one is hidden while the fresh one is
            // drawn, and shown again at the top of the loop.
            changing->setVisible(false);
            Label* fresh = make(text);
            scene->addChild(fresh);
            Image* expected = frame();
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(changing->getContentSize(), fresh->getContentSize());
            const std::vector<unsigned char> made(expected->getData(), expected->getData() + expected->getDataLen());
            // Whole frames are compared, so stray pixels outside the label's box count too.
            EXPECT_TRUE(reused == made);
            // Two blank frames would be equal as well, so a non-empty text must also leave bright
            // pixels.
            if (*text) {
                EXPECT_GT(measure(expected, fresh->getBoundingBox(), isBright).coverage, 0.02);
            }
            fresh->removeFromParent();
        }
        changing->removeFromParent();
    }
}

TEST_F(RenderTest, CharacterMapLabelOfTwelveIsTwoGlyphsWide) {
    // Glyphs "0".."9" and ":" in a strip, 20 x 30 each, white with a clear border.
    std::string strip = writePng(tempDir() + "/digits.png", 220, 30, [](int x, int y) {
        int cx = x % 20;
        // Ink fills x 3 to 16 and y 3 to 26 of a cell. With the label at (100, 100) that is 103 to
        // 116 across, so the rectangles measured from 105 and 125 lie inside the ink of the first
        // two glyphs.
        bool ink = cx >= 3 && cx < 17 && y >= 3 && y < 27;
        return ink ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
    });
    Label* l = Label::createWithCharMap(strip, 20, 30, '0');
    ASSERT_NE(l, nullptr);
    l->setString("12");
    EXPECT_EQ(l->getContentSize().width, 40);
    EXPECT_EQ(l->getContentSize().height, 30);
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(100, 100);
    scene->addChild(l);
    Image* img = frame();
    EXPECT_GT(measure(img, Rect(105, 105, 10, 20), isBright).coverage, 0.9);
    EXPECT_GT(measure(img, Rect(125, 105, 10, 20), isBright).coverage, 0.9);
    EXPECT_LT(measure(img, Rect(145, 100, 30, 30), isBright).coverage, 0.01);
    // One cell per character, whatever its UTF-8 length; a character outside
    // the strip and a malformed byte each leave a blank cell.
    const struct {
        const char* text;
        float width;
    } widths[] = {{":12", 60}, {"1\xC3\xA9" "2", 60}, {"\xE4\xB8\xAD" "0", 40}, {"\xFF" "1", 40},
                  {"\xC3", 20}, {"", 0}};
    for (const auto& w : widths) {
        l->setString(w.text);
        EXPECT_EQ(l->getContentSize().width, w.width) << w.text;
    }
    l->setString("1\xC3\xA9" "2");
    Image* mixed = frame();
    EXPECT_GT(measure(mixed, Rect(105, 105, 10, 20), isBright).coverage, 0.9);
    EXPECT_LT(measure(mixed, Rect(120, 100, 20, 30), isBright).coverage, 0.01);
    EXPECT_GT(measure(mixed, Rect(145, 105, 10, 20), isBright).coverage, 0.9);
    EXPECT_EQ(Label::createWithCharMap(tempDir() + "/missing.png", 20, 30, '0'), nullptr);
}

}  // namespace rt
