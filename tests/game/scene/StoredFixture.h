#pragma once
// The whole game booted in-process on one data folder that outlives the
// boots: a second launch on it is a restart of the app, reading back only
// what the first one stored.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boot/AppDelegate.h"
#include "scene/SceneManager.h"
#include "data/EnemyModeType.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "platform/DesktopHost.h"
#include "scene/games/GameData.h"
#include "support/AppHarness.h"
#include "support/HostCalls.h"
#include "support/TempDir.h"

namespace stored {

// What the store holds of a player's results.
struct StoredResults {
    int bestScore = 0;
    std::string scores, reactionTimes;  // the raw history texts
    std::vector<int> ranks, bests;      // per mode, JiChu .. Main
    int guideDone = 0;
    float zenBest = 0;
    std::string leaderboard;  // the desktop leaderboard file, as written

    bool operator==(const StoredResults& o) const {
        return bestScore == o.bestScore && scores == o.scores && reactionTimes == o.reactionTimes &&
               ranks == o.ranks && bests == o.bests && guideDone == o.guideDone && zenBest == o.zenBest &&
               leaderboard == o.leaderboard;
    }
};

inline std::ostream& operator<<(std::ostream& out, const StoredResults& s) {
    out << "best=" << s.bestScore << " scores=[" << s.scores << "] times=[" << s.reactionTimes << "] ranks=";
    for (int r : s.ranks) out << r;
    out << " bests=";
    for (int b : s.bests) out << b << ",";
    return out << " guide=" << s.guideDone << " zen=" << s.zenBest << " board=" << s.leaderboard;
}

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first child of the running scene that is a T.
template <class T>
T* findLayer(eng::Scene* scene) {
    return AppHarness::firstChildOf<T>(scene);
}


// The history text of these values, as the store keeps it.
inline std::string historyText(const std::vector<float>& values) {
    std::string text;
    for (float v : values) {
        char piece[64];
        std::snprintf(piece, sizeof piece, "%.2f", static_cast<double>(v));
        if (!text.empty()) text += ",";
        text += piece;
    }
    return text;
}
// Values as they come back from that text.
inline std::vector<float> asStored(const std::vector<float>& values) {
    std::vector<float> out;
    for (float v : values) {
        char piece[64];
        std::snprintf(piece, sizeof piece, "%.2f", static_cast<double>(v));
        out.push_back(std::stof(piece));
    }
    return out;
}

// What a chart node shows: its axis texts and where its points stand
// (the lines between them are sprites too, drawn under the points).
struct ChartLook {
    std::vector<std::string> labels;
    std::vector<eng::Vec2> points;
};
inline ChartLook chartLook(eng::Node* chart) {
    ChartLook look;
    if (!chart) return look;
    for (eng::Node* n : chart->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(n))
            look.labels.push_back(l->getString());
        else if (dynamic_cast<eng::Sprite*>(n) && n->getLocalZOrder() == 1)  // the lines lie under the points
            look.points.push_back(n->getPosition());
    }
    return look;
}
inline void expectSameChart(eng::Node* shown, eng::Node* expected, const char* what) {
    SCOPED_TRACE(what);
    const ChartLook a = chartLook(shown), b = chartLook(expected);
    EXPECT_EQ(a.labels, b.labels);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_NEAR(a.points[i].x, b.points[i].x, 0.01) << i;
        EXPECT_NEAR(a.points[i].y, b.points[i].y, 0.01) << i;
    }
}

class StoredTest : public ::testing::Test {
protected:
    void SetUp() override { launch(); }
    void TearDown() override { harness.reset(); }

    // Boots the game on the kept data folder and waits for home.
    void launch() {
        AppHarness::Options o;
        o.render = false;
        o.seed = seed;
        o.dataDir = data.path();
        harness = std::make_unique<AppHarness>(o);
        ASSERT_TRUE(harness->boot(std::make_unique<AppDelegate>()));
        ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Home; }, 3.0));
        harness->advance(0.5);
    }
    // The app closed and started again on the same folder.
    void restart() {
        harness.reset();
        launch();
    }
    // What the desktop loop does when the game is quit mid-frame-loop (the
    // window closed, a time limit): the terminate hook, then the teardown.
    void quit() {
        harness->app()->applicationWillTerminate();
        harness.reset();
    }

    StoredResults storedResults() const {
        UserData* u = UserData::getInstance();
        StoredResults s;
        s.bestScore = u->getValue(BestScore);
        s.scores = u->getStringValue("KEY_SCORES");
        s.reactionTimes = u->getStringValue("KEY_REACTIONTIMES");
        for (int m = JiChu; m <= Main; ++m) {
            s.ranks.push_back(u->getEnemyModeRank(static_cast<EnemyModeType>(m)));
            s.bests.push_back(u->getEnemyModeBestScore(static_cast<EnemyModeType>(m)));
        }
        s.guideDone = u->getValue(GuideDone);
        s.zenBest = u->getFloatValue(ZenBestReactionTime);
        s.leaderboard = fileText(DesktopHost::leaderboardPath());
        return s;
    }

    bool waitFor(const std::function<bool()>& done, double seconds) { return harness->waitFor(done, seconds); }

    template <class T>
    T* screen() const {
        return harness->find<T>();
    }

    void tapNode(eng::Node* node) { harness->tapNode(node); }
    void back() { harness->key(SDLK_ESCAPE); }

    static SceneType sceneType() { return SceneManager::getInstance()->getSceneType(); }
    static void autoPlay(bool on) { GameData::getInstance()->autoPlay = on; }

    int hostCallsContaining(const std::string& text) const { return testsupport::hostCallsContaining(text); }

    long seed = 7;
    TempDir data{"veyrant-stored"};
    std::unique_ptr<AppHarness> harness;
};

}  // namespace stored
