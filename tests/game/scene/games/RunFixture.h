#pragma once
// A real run layer on the shared fixture: the session's own parts, spawner
// and map, driven frame by frame on the manual clock.
#include <cmath>

#include "DisplaysFixture.h"
#include "data/UserData.h"
#include "scene/games/AimNode.h"
#include "scene/games/DownTimeNode.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "scene/games/FeverEnergyBar.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/GameMap.h"
#include "scene/games/GameOperation.h"
#include "scene/games/GameReadyEffect.h"
#include "scene/games/ScoreNode.h"
#include "view/GLSprite.h"

namespace displaystest {

class RunTest : public DisplaysTest {
protected:
    // Settings a test wants before the layer is made.
    virtual void prepare() { UserData::getInstance()->setValue(GuideDone, 1); }

    void SetUp() override {
        DisplaysTest::SetUp();
        prepare();
        layer = GameLayerBase::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        step();
    }

    template <class T>
    T* childOfLayer() const {
        return AppHarness::firstChildOf<T>(layer);
    }
    // Until the run has started (input ready), at most `limit` seconds.
    bool runUntilStarted(float limit = 6.f) {
        secondsUntil([&] { return layer->getGameOperation() && layer->getGameOperation()->getReady(); }, limit);
        return layer->getGameOperation() && layer->getGameOperation()->getReady();
    }
    // A fresh target of the current level's kind whose centre is `offset`
    // (world units) from the crosshair, with no other target left.
    // Held, so that it can be looked at after it has gone.
    eng::RefPtr<EnemyNode> targetAtCrosshair(const eng::Vec2& offset, bool onlyOne = true) {
        EnemyCreator* c = layer->getEnemyCreator();
        if (onlyOne) c->removeAllEnemys();
        const eng::Vec2 world = layer->getAimNode()->getWorldPosition() + offset;
        return eng::RefPtr<EnemyNode>(c->createEnemyWithPoint(c->convertToNodeSpace(world), false));
    }
    static float radiusOf(EnemyNode* e) { return e->getPicture()->getFactSize().width * 0.5f; }
    int score() const { return layer->getScoreNode()->getCurrentScore(); }

    GameLayerBase* layer = nullptr;
};

}  // namespace displaystest
