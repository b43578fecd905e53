// The run's figures on a drill's result screen: accuracy, shots, hits and
// the average reaction time for a known run, in each look and window shape,
// clear of everything else on the screen. With VEYRANT_RESULT_SHOTS set to a
// folder, each screen is saved there as a PNG for a look by eye.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/scene/ScreensFixture.h"

#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/render/Image.h"
#include "scene/TrainingGameOverLayer.h"
#include "scene/TrainingModeItem.h"
#include "support/PixelCheck.h"
#include "view/RvLabel.h"
#include "view/RvNumberLabel.h"
#include "view/RvScaleButton.h"

using namespace eng;

namespace {

// One look of the result screen, the parameter of the whole suite. Language and window size go in
// through options(), while night is applied in SetUp() once the base fixture is up.
struct LookCase {
    const char* name;
    const char* language;
    bool night;
    int width, height;
};

class DrillFiguresTest : public screens::ScreensTest, public ::testing::WithParamInterface<LookCase> {
protected:
    // Starts from default harness options instead of extending ScreensTest::options(), so what the
    // base class sets there does not apply here.
    AppHarness::Options options() const override {
        AppHarness::Options o;
        o.language = GetParam().language;
        o.width = GetParam().width;
        o.height = GetParam().height;
        return o;
    }
    void SetUp() override {
        ScreensTest::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the lines below would go on with a half-built app.
        if (HasFatalFailure()) return;
        // The look goes into both the stored setting and the live flag, and before the search
        // paths are reset; the result screens are opened only after all three.
        UserData::getInstance()->setValue(Night, GetParam().night ? 1 : 0);
        GlobalData::getInstance()->setNight(GetParam().night);
        sceneRouter()->resetSearchPaths();
    }
};

// The screen's parts as boxes in the window, with a name for the messages.
struct Box {
    std::string name;
    Rect rect;
};

// Converts two opposite corners and sorts them, so a mirrored node still gives a positive size:
// corners at x 300 and x 100 become x 100, width 200.
Rect worldBox(Node* n) {
    const Size s = n->getContentSize();
    const Vec2 a = n->convertToWorldSpace(Vec2::ZERO), b = n->convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// The comparisons are strict, so boxes that merely touch are apart: one ending at x 100 and one
// starting at x 100 do not overlap.
bool overlap(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// One finished run as it is written into GameData, with the texts it must produce. The last word
// of each text has to be the bare value, because the Chinese expectation is cut from it.
struct RunCase {
    const char* name;
    EnemyModeType mode;
    int rank;
    bool goal, rankUp;
    int score, kills, shots, hits, misses;
    float averageTime;
    // accuracy, shots, hits, reaction; {} for English
    const char* texts[4];
};

TEST_P(DrillFiguresTest, FiguresOfAKnownRunStandClearOfTheRest) {
    const bool chinese = std::string(GetParam().language) == "zh";
    // Accuracy is hits over shots as a whole percentage: 27 of 32 is 84.375, shown as 84%. The
    // reaction time has two decimals, so 0.4567 reads 0.46s.
    const std::vector<RunCase> runs = {
        // Goal met, a new rank: the rank-up line under the verdict (the rank is the new one).
        {"rank-up", JiChu, 2, true, true, 27, 27, 32, 27, 5, 0.4567f,
         {"Accuracy 84%", "Shots 32", "Hits 27", "Avg. Reaction 0.46s"}},
        // At the top rank the best line takes the rank-up line's place.
        {"top rank", Yidong, 6, true, false, 30, 30, 30, 30, 0, 0.3f,
         {"Accuracy 100%", "Shots 30", "Hits 30", "Avg. Reaction 0.30s"}},
        // Zen with misses: the miss word stands where the score was.
        {"zen missed", ZenMode, 2, false, false, 9, 9, 12, 9, 3, 0.512f,
         {"Accuracy 75%", "Shots 12", "Hits 9", "Avg. Reaction 0.51s"}},
        // No shot at all: no division by zero.
        {"no shots", Ganrao, 1, false, false, 0, 0, 0, 0, 0, 0.f, {"Accuracy 0%", "Shots 0", "Hits 0", "Avg. Reaction 0.00s"}},
    };
    const char* const zhWords[4] = {"命中率 ", "射击次数 ", "命中次数 ", "平均反应时间 "};
    // All runs share one app and its singletons, so each pass sets every figure again; a field
    // left out would keep the previous run's value.
    for (const RunCase& c : runs) {
        SCOPED_TRACE(c.name);
        GameData* d = GameData::getInstance();
        d->score = c.score;
        d->killCount = c.kills;
        d->shotCount = c.shots;
        d->hitCount = c.hits;
        d->missCount = c.misses;
        d->averageTime = c.averageTime;
        d->playTime = 20;
        d->goalReached = c.goal;
        d->rankUp = c.rankUp;
        GlobalData* g = GlobalData::getInstance();
        g->setTrainingMode(true);
        g->setEnemyModeType(c.mode);
        g->setEnemyModeRank(c.rank);
        UserData::getInstance()->setEnemyModeRank(c.mode, c.rank);
        // The scene is opened only after the run's data, mode and rank are in place, so the new
        // screen has them from the start.
        SceneManager::getInstance()->gotoScene(SceneType::TrainingGameOver);
        harness->frames(1);
        TrainingGameOverLayer* result = screen<TrainingGameOverLayer>();
        ASSERT_NE(result, nullptr);
        harness->advance(2.5);  // the parts slid in

        // The order must match RunCase::texts and zhWords, since one index picks from all three.
        const TrainingGameOverLayer::Figure figures[4] = {
            TrainingGameOverLayer::AccuracyFigure, TrainingGameOverLayer::ShotsFigure,
            TrainingGameOverLayer::HitsFigure, TrainingGameOverLayer::ReactionFigure};
        std::vector<Box> ours, theirs;
        for (int i = 0; i < 4; ++i) {
            RvLabel* label = result->getFigureLabel(figures[i]);
            ASSERT_NE(label, nullptr) << i;
            std::string expected = c.texts[i];
            // Cuts after the last space, not the first, because the English words can hold spaces
            // themselves: "Avg. Reaction 0.46s" gives "0.46s", which follows the Chinese word.
            if (chinese) expected = zhWords[i] + expected.substr(expected.rfind(' ') + 1);
            EXPECT_EQ(label->getString(), expected);
            EXPECT_TRUE(label->isVisible());
            ours.push_back({expected, worldBox(label)});
        }

        // Today's parts stay where they were.
        const Size win = Director::getInstance()->getWinSize();
        // Positions are offsets from the window's centre, so one check serves every shape: with a
        // size of 1920 by 1080 the score is expected at (500, 810).
        EXPECT_TRUE(result->getScoreLabel()->getPosition().fuzzyEquals(
            Vec2(win.width / 2 - 460, win.height / 2 + 270), 1e-2f));
        EXPECT_TRUE(result->getTargetInfo()->getPosition().fuzzyEquals(
            Vec2(win.width / 2 + 450, win.height / 2 + 120), 1e-2f));

        // Which parts exist depends on the run, so null, hidden and detached nodes are passed over
        // and do not count as obstacles.
        auto add = [&](const char* name, Node* n) {
            if (n && n->isVisible() && n->getParent()) theirs.push_back({name, worldBox(n)});
        };
        add("score", result->getScoreLabel());
        add("verdict", result->getVerdictLabel());
        // The note label must exist in every run, but without text it covers nothing and is left
        // out.
        if (!result->getNoteLabel()->getString().empty()) add("note", result->getNoteLabel());
        add("miss", result->getMissLabel());
        add("best", result->getBestLabel());
        add("goal frame", result->getTargetInfo()->getFrame());
        add("goal title", result->getTargetInfo()->getTitleLabel());
        add("goal text", result->getTargetInfo()->getGoalLabel());
        add("share", result->getShareButton());
        add("second", result->getSecondButton());
        add("back", result->getBackButton());
        for (Node* n : result->getChildren())
            if (auto* badge = dynamic_cast<TrainingModeItem*>(n)) {
                // The badge's box is built from its own getSize() around its position, not from
                // its content size: at (400, 300) with size 100 by 60 it spans x 350 to 450 and y
                // 270 to 330.
                const Size s = badge->getSize();
                const Vec2 p = badge->getParent()->convertToWorldSpace(badge->getPosition());
                theirs.push_back({"badge", Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height)});
            }
        // Since add() drops parts silently, this floor keeps the overlap checks from passing
        // merely because there was little to compare with.
        EXPECT_GE(theirs.size(), 8u);
        for (size_t i = 0; i < ours.size(); ++i) {
            const Rect& a = ours[i].rect;
            EXPECT_TRUE(a.getMinX() >= 0 && a.getMaxX() <= win.width && a.getMinY() >= 0 && a.getMaxY() <= win.height)
                << ours[i].name << " leaves the window";
            EXPECT_GT(a.size.width, 0) << ours[i].name;
            // Starting at i + 1 compares each pair of figures once and never a figure with itself.
            for (size_t j = i + 1; j < ours.size(); ++j)
                EXPECT_FALSE(overlap(a, ours[j].rect)) << ours[i].name << " / " << ours[j].name;
            for (const Box& b : theirs) EXPECT_FALSE(overlap(a, b.rect)) << ours[i].name << " / " << b.name;
        }

        // Drawn: each box holds pixels of the text colour.
        Image* img = harness->screenshot();
        ASSERT_NE(img, nullptr);
        if (const char* dir = std::getenv("VEYRANT_RESULT_SHOTS")) {
            std::string name = c.name;
            // Spaces become underscores, so "top rank" in the first look is saved as
            // drill_figures_DayEnglish1920x1080_top_rank.png.
            std::replace(name.begin(), name.end(), ' ', '_');
            img->saveToFile(std::string(dir) + "/drill_figures_" + GetParam().name + "_" + name + ".png");
        }
        // The boxes are in window units but the picture is measured in pixels, so each axis gets
        // its own factor: a 1280 pixel wide picture of a 1920 wide window turns x 300 into 200.
        const float sx = img->getWidth() / win.width, sy = img->getHeight() / win.height;
        const Color4B ink = GameOverLayerBase::textColor();
        for (const Box& b : ours) {
            const Rect px(b.rect.getMinX() * sx, b.rect.getMinY() * sy, b.rect.size.width * sx, b.rect.size.height * sy);
            // A pixel counts as text when its three channel differences add up to less than 60: 19
            // off in each channel (57) passes, 20 off (60) does not. The slack allows for softened
            // glyph edges, and the low coverage limit for the gaps between strokes.
            const pixels::Region r = pixels::measure(img, px, [&](const Color4B& p) {
                return std::abs(p.r - ink.r) + std::abs(p.g - ink.g) + std::abs(p.b - ink.b) < 60;
            });
            EXPECT_GT(r.coverage, 0.05) << b.name;
        }
    }
}

// Three window sizes, two languages and day or night make twelve looks, each taking all four runs.
// The names become test names, so they must be unique and hold only letters, digits or
// underscores; they also keep the saved pictures apart.
INSTANTIATE_TEST_SUITE_P(
    Looks, DrillFiguresTest,
    ::testing::Values(LookCase{"DayEnglish1920x1080", "en", false, 1920, 1080},
                      LookCase{"NightEnglish1920x1080", "en", true, 1920, 1080},
                      LookCase{"DayChinese1920x1080", "zh", false, 1920, 1080},
                      LookCase{"NightChinese1920x1080", "zh", true, 1920, 1080},
                      LookCase{"DayEnglish1280x720", "en", false, 1280, 720},
                      LookCase{"NightEnglish1280x720", "en", true, 1280, 720},
                      LookCase{"DayChinese1280x720", "zh", false, 1280, 720},
                      LookCase{"NightChinese1280x720", "zh", true, 1280, 720},
                      LookCase{"DayEnglish1024x768", "en", false, 1024, 768},
                      LookCase{"NightEnglish1024x768", "en", true, 1024, 768},
                      LookCase{"DayChinese1024x768", "zh", false, 1024, 768},
                      LookCase{"NightChinese1024x768", "zh", true, 1024, 768}),
    [](const ::testing::TestParamInfo<LookCase>& i) { return std::string(i.param.name); });

}  // namespace
