// The crosshair and HUD options drawn on the real renderer in the four
// looks. With VEYRANT_CONTROLS_SHOTS set to a folder, the frames are kept
// there as PNG files.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "data/UserData.h"
#include "engine/core/Layer.h"
#include "scene/CrosshairBoard.h"
#include "scene/CrosshairOptions.h"
#include "scene/games/AimNode.h"
#include "scene/games/DownTimeNode.h"
#include "scene/games/ScoreNode.h"
#include "support/Looks.h"
#include "view/GLNode.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {

// A plain mid grey behind the crosshair: its own colours, a dark rim and
// the untouched background all tell apart from it.
const Color4B kGround(128, 128, 128, 255);
const Vec2 kCentre(960, 540);

int luma(const Color4B& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
bool isGround(const Color4B& c) {
    return std::abs(c.r - kGround.r) + std::abs(c.g - kGround.g) + std::abs(c.b - kGround.b) <= 6;
}
bool near(const Color4B& c, const Color3B& want, int by = 6) {
    return std::abs(c.r - want.r) <= by && std::abs(c.g - want.g) <= by && std::abs(c.b - want.b) <= by;
}

// Pixels in design points, y up (one point per pixel here).
Color4B at(Image* img, int x, int y) { return img->getPixel(x, img->getHeight() - 1 - y); }

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int width() const { return x1 < x0 ? 0 : x1 - x0 + 1; }
    int height() const { return y1 < y0 ? 0 : y1 - y0 + 1; }
};
// The bounds of what is drawn over the ground near the centre.
Box drawnBox(Image* img, int reach = 300) {
    Box b;
    for (int y = kCentre.y - reach; y <= kCentre.y + reach; ++y)
        for (int x = kCentre.x - reach; x <= kCentre.x + reach; ++x)
            if (!isGround(at(img, x, y))) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}
int countWhere(Image* img, const std::function<bool(const Color4B&)>& pred, int reach = 300) {
    int n = 0;
    for (int y = kCentre.y - reach; y <= kCentre.y + reach; ++y)
        for (int x = kCentre.x - reach; x <= kCentre.x + reach; ++x)
            if (pred(at(img, x, y))) ++n;
    return n;
}
bool samePixels(Image* a, Image* b) {
    if (!a || !b || a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight()) return false;
    for (int y = 0; y < a->getHeight(); ++y)
        for (int x = 0; x < a->getWidth(); ++x) {
            const Color4B p = a->getPixel(x, y), q = b->getPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
        }
    return true;
}

class CrosshairPixelsTest : public gametest::LookTest<controlstest::ControlsTest> {
protected:
    Image* shot(const std::string& name) {
        Image* img = frame();
        if (const char* dir = std::getenv("VEYRANT_CONTROLS_SHOTS"))
            if (img) img->saveToFile(std::string(dir) + "/" + name + "_" + look().tag() + ".png");
        return img;
    }
    // A fresh stage: the grey ground and `node` at the centre.
    void stage(Node* node) {
        scene->removeAllChildren();
        scene->addChild(LayerColor::create(kGround));
        node->setPosition(kCentre);
        scene->addChild(node);
    }
    // The first frame a picture or font is drawn in can differ from the
    // next by a shade at an edge, whoever draws it; exact comparisons take
    // the second.
    Image* settled() {
        frame();
        return frame();
    }
    Image* drawCrosshair(const CrosshairOptions& o, const std::string& name = "") {
        o.save();
        AimNode* aim = AimNode::create();
        EXPECT_NE(aim, nullptr);
        stage(aim);
        frame();
        return name.empty() ? frame() : shot(name);
    }
    // Today's crosshair, and today's HUD texts: a plain node holding the
    // picture or label at its origin.
    Image* drawToday(Node* child) {
        GLNode* holder = GLNode::create();
        holder->addChild(child);
        stage(holder);
        return settled();
    }
    Image* drawPicture(int style) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "aim_%d.png", style);
        return drawToday(Sprite::create(picture));
    }
    // Drawn arms of the given width and gap, nothing else.
    static CrosshairOptions arms(int thickness, int gap) {
        CrosshairOptions o;
        o.thickness = thickness;
        o.gap = gap;
        return o;
    }
};

TEST_P(CrosshairPixelsTest, DefaultsDrawTodaysPicturesExactly) {
    for (int style = 0; style < 8; ++style) {
        UserData::getInstance()->setValue(AimStyle, style);
        Image* today = drawPicture(style);
        // Nothing stored, then the defaults stored explicitly.
        AimNode* aim = AimNode::create();
        ASSERT_NE(aim, nullptr);
        stage(aim);
        EXPECT_TRUE(samePixels(today, settled())) << style;
        EXPECT_TRUE(samePixels(today, drawCrosshair(CrosshairOptions{}))) << style;
        EXPECT_GT(countWhere(today, [](const Color4B& c) { return !isGround(c); }), 100) << style;
    }
}

TEST_P(CrosshairPixelsTest, DefaultsDrawTodaysScoreAndClockExactly) {
    // Today's score and clock: the style's grey at its own strength.
    const bool night = look().night;
    const Color4B grey = night ? Color4B(148, 151, 152, 255) : Color4B(102, 102, 102, 255);
    for (bool stored : {false, true}) {
        if (stored) CrosshairOptions{}.save();
        ScoreNode* score = ScoreNode::create(nullptr);
        ASSERT_NE(score, nullptr);
        score->addScore(1234);
        stage(score);
        Image* mine = settled();
        RvLabel* label = RvLabel::create("1234", 80, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                         "en_content.ttf");
        label->setTextColor(grey);
        label->setOpacity(night ? 180 : 255);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        EXPECT_TRUE(samePixels(mine, drawToday(label))) << stored;

        DownTimeNode* clock = DownTimeNode::create(nullptr);
        ASSERT_NE(clock, nullptr);
        stage(clock);
        mine = settled();
        RvLabel* time = RvLabel::create(clock->getTimeLabel()->getString(), 60, Size::ZERO, TextHAlignment::RIGHT,
                                        TextVAlignment::CENTER, "en_content.ttf");
        time->setTextColor(grey);
        time->setOpacity(night ? 190 : 255);
        time->setAnchorPoint(Vec2(1.f, 0.5f));
        EXPECT_TRUE(samePixels(mine, drawToday(time))) << stored;
    }
}

TEST_P(CrosshairPixelsTest, ColourFillsTheCrosshair) {
    for (int colour = 1; colour < CrosshairOptions::kColourCount; ++colour) {
        const Color3B want = CrosshairOptions::colourAt(colour);
        CrosshairOptions o = arms(6, 4);
        o.colour = colour;
        Image* drawn = drawCrosshair(o);
        // Inside the right arm.
        EXPECT_TRUE(near(at(drawn, kCentre.x + 15, kCentre.y), want)) << colour;
        // The picture keeps its shape and takes the colour, by day (dark
        // pictures) as by night.
        CrosshairOptions p;
        p.colour = colour;
        Image* picture = drawCrosshair(p, colour == 1 ? "crosshair_colour" : "");
        const int coloured = countWhere(picture, [&](const Color4B& c) { return near(c, want, 10); });
        const int drawnAtAll = countWhere(picture, [](const Color4B& c) { return !isGround(c); });
        EXPECT_GT(coloured, 100) << colour;
        EXPECT_GT(coloured, drawnAtAll / 3) << colour;
    }
}

TEST_P(CrosshairPixelsTest, SizeThicknessAndGapAreMeasured) {
    struct Case {
        int size, thickness, gap;
    };
    for (const Case& c : std::vector<Case>{{100, 2, 0}, {100, 6, 10}, {200, 4, 0}, {50, 3, 20}, {150, 12, 40}}) {
        CrosshairOptions o = arms(c.thickness, c.gap);
        o.size = c.size;
        Image* img = drawCrosshair(o);
        const int reach = c.gap + static_cast<int>(o.armLength());
        const Box box = drawnBox(img);
        EXPECT_NEAR(box.width(), 2 * reach, 2) << c.size << "," << c.thickness << "," << c.gap;
        EXPECT_NEAR(box.height(), 2 * reach, 2) << c.size << "," << c.thickness << "," << c.gap;
        // The right arm's width, across it a little way out.
        int across = 0;
        for (int y = kCentre.y - 30; y <= kCentre.y + 30; ++y)
            if (!isGround(at(img, kCentre.x + c.gap + 5, y))) ++across;
        EXPECT_NEAR(across, c.thickness, 1) << c.size << "," << c.thickness << "," << c.gap;
        // Ground from the centre out to the gap.
        int open = 0;
        while (open < 100 && isGround(at(img, kCentre.x + open, kCentre.y))) ++open;
        EXPECT_NEAR(open, c.gap, 1) << c.size << "," << c.thickness << "," << c.gap;
    }
    // The picture scales with the size too.
    const Box plain = drawnBox(drawCrosshair(CrosshairOptions{}));
    for (int size : {50, 150, 200}) {
        CrosshairOptions o;
        o.size = size;
        const Box scaled = drawnBox(drawCrosshair(o));
        EXPECT_NEAR(scaled.width(), plain.width() * size / 100.0, 3) << size;
        EXPECT_NEAR(scaled.height(), plain.height() * size / 100.0, 3) << size;
    }
}

TEST_P(CrosshairPixelsTest, OutlineLeavesADarkRim) {
    auto dark = [](const Color4B& c) { return luma(c) < 40; };
    struct Case {
        CrosshairOptions o;
        const char* name;
    };
    CrosshairOptions drawnArms = arms(4, 6);
    drawnArms.colour = 1;
    CrosshairOptions picture;
    picture.colour = 3;
    for (const Case& c : std::vector<Case>{{drawnArms, "arms"}, {picture, "picture"}}) {
        const int without = countWhere(drawCrosshair(c.o), dark);
        CrosshairOptions o = c.o;
        o.outline = true;
        Image* img = drawCrosshair(o, std::string("crosshair_outline_") + c.name);
        EXPECT_EQ(without, 0) << c.name;
        EXPECT_GT(countWhere(img, dark), 100) << c.name;
    }
    // Just outside the right arm's top edge: the rim.
    CrosshairOptions o = drawnArms;
    o.outline = true;
    Image* img = drawCrosshair(o);
    EXPECT_TRUE(dark(at(img, kCentre.x + 15, kCentre.y + 3)));
    EXPECT_TRUE(isGround(at(img, kCentre.x + 15, kCentre.y + 6)));
}

TEST_P(CrosshairPixelsTest, DotMarksTheCentre) {
    for (int colour : {1, 2, 4}) {
        CrosshairOptions o = arms(4, 10);
        o.colour = colour;
        EXPECT_TRUE(isGround(at(drawCrosshair(o), kCentre.x, kCentre.y))) << colour;
        o.dot = true;
        EXPECT_TRUE(near(at(drawCrosshair(o), kCentre.x, kCentre.y), CrosshairOptions::colourAt(colour))) << colour;
    }
}

TEST_P(CrosshairPixelsTest, HudOpacityFadesScoreAndClock) {
    const int full = look().night ? 180 : 255;
    for (int percent : {100, 50, 20}) {
        CrosshairOptions o;
        o.hudOpacity = percent;
        o.save();
        ScoreNode* score = ScoreNode::create(nullptr);
        score->addScore(88);
        stage(score);
        Image* img = frame();
        EXPECT_EQ(score->getScoreLabel()->getOpacity(), full * percent / 100) << percent;
        DownTimeNode* clock = DownTimeNode::create(nullptr);
        EXPECT_EQ(clock->getTimeLabel()->getOpacity(), (look().night ? 190 : 255) * percent / 100) << percent;
        // The digits' strongest pixel departs from the ground by about the share asked.
        int most = 0;
        for (int y = kCentre.y - 50; y < kCentre.y + 50; ++y)
            for (int x = kCentre.x - 80; x < kCentre.x + 80; ++x)
                most = std::max(most, std::abs(luma(at(img, x, y)) - luma(kGround)));
        const int grey = look().night ? 150 : 102;
        EXPECT_NEAR(most, std::abs(grey - 128) * full / 255.0 * percent / 100, 4) << percent;
    }
}

TEST_P(CrosshairPixelsTest, BoardShowsRowsAndAPreview) {
    CrosshairOptions o = arms(4, 6);
    o.colour = 1;
    o.dot = true;
    o.save();
    CrosshairBoard* b = CrosshairBoard::create();
    ASSERT_NE(b, nullptr);
    b->runEnter();
    step();
    Image* img = shot("crosshair_board");
    ASSERT_NE(img, nullptr);
    const Vec2 p = b->getPreviewAim()->getWorldPosition();
    EXPECT_TRUE(near(at(img, p.x + 15, p.y), CrosshairOptions::colourAt(1)));
    EXPECT_TRUE(near(at(img, p.x, p.y), CrosshairOptions::colourAt(1)));
    // Every value is written inside the window, right of its row's name.
    for (int r = 0; r < CrosshairBoard::kRowCount; ++r) {
        RvLabel* v = b->getValueLabel(r);
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->getString().empty()) << r;
        const Vec2 right = v->convertToWorldSpace(Vec2(v->getContentSize().width, 0));
        EXPECT_GT(v->convertToWorldSpace(Vec2::ZERO).x, 0) << r;
        EXPECT_LT(right.x, p.x - 80) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, CrosshairPixelsTest, gametest::allLooks(), gametest::lookName);

}  // namespace
