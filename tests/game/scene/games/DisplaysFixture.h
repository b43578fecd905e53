#pragma once
// The run's displays and overlays on the shared game fixture, with the
// language table read and the session state set to a fresh main-mode run.
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "data/EnemyModeDataManager.h"
#include "data/GlobalData.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "scene/games/GameData.h"
#include "support/AppHarness.h"
#include "support/GameTest.h"

namespace displaystest {

class DisplaysTest : public gametest::GameTest {
protected:
    bool loadsLanguageTable() const override { return true; }

    void SetUp() override {
        gametest::GameTest::SetUp();
        GlobalData* g = GlobalData::getInstance();
        g->setTrainingMode(false);
        g->setEnemyModeType(Main);
        g->setEnemyModeRank(1);
        GameData::getInstance()->clearData();
        GameData::getInstance()->autoPlay = false;
    }

    static eng::Size win() { return eng::Director::getInstance()->getWinSize(); }

    template <class T>
    static T* findOnStage() {
        return AppHarness::firstChildOf<T>(eng::Director::getInstance()->getRunningScene());
    }
    static std::string pictureOf(const eng::Sprite* s) {
        const std::string path = s && s->getTexture() ? s->getTexture()->getPath() : "";
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
    // Frames until `done` holds, at most `limit` seconds; the seconds it took.
    template <class F>
    float secondsUntil(F done, float limit) {
        int frames = 0;
        while (!done() && frames < static_cast<int>(limit * 60)) {
            step();
            ++frames;
        }
        return frames / 60.f;
    }
};

}  // namespace displaystest
