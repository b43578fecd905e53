#pragma once
// Targets and spawners on the real engine without a session layer: a play
// map in the scene, the mode's spawner on it, the manual clock.
#include <cmath>
#include <vector>

#include "data/EnemyModeDataManager.h"
#include "scene/games/EffectPlayer.h"
#include "data/GlobalData.h"
#include "engine/physics/PhysicsWorld.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "scene/games/GameData.h"
#include "scene/games/GameMap.h"
#include "support/GameTest.h"
#include "view/GLSprite.h"

namespace targets {

class TargetsTest : public gametest::GameTest {
protected:
    bool loadsLanguageTable() const override { return true; }
    long seed() const override { return 31; }

    void SetUp() override {
        GameTest::SetUp();
        GameData::getInstance()->clearData();
        // Remark and combo nodes of an earlier test's scene are gone.
        EffectPlayer::getInstance()->clear();
    }

    void TearDown() override {
        seen.clear();
        creator = nullptr;
        map = nullptr;
        GameTest::TearDown();
    }

    // The run's state as the session would set it.
    void playing(EnemyModeType mode, int rank, bool training = true) {
        GlobalData* g = GlobalData::getInstance();
        g->setTrainingMode(training);
        g->setEnemyModeType(mode);
        g->setEnemyModeRank(rank);
    }

    // A map in the running scene with the mode's spawner on it.
    EnemyCreator* makeSpawner(EnemyModeType mode, int rank, bool training = true) {
        playing(mode, rank, training);
        map = GameMap::create();
        eng::Director::getInstance()->getRunningScene()->addChild(map);
        creator = EnemyCreator::createEnemyCreator(mode);
        map->addChild(creator);
        return creator;
    }

    // A lone target in the scene at a window point.
    EnemyNode* makeTarget(int kind, bool decoy, const eng::Vec2& at = eng::Vec2(960, 540)) {
        EnemyNode* e = EnemyNode::create(kind, decoy);
        scene->addChild(e);
        e->setPosition(at);
        return e;
    }

    float radiusOf(EnemyNode* e) const { return e->getPicture()->getFactSize().width * 0.5f; }

    // Records every target the first frame it is seen, with where it was then.
    struct Seen {
        eng::RefPtr<EnemyNode> target;
        eng::Vec2 world;    // window coordinates when first seen
        eng::Vec2 local;    // in the node's own parent
        bool active = false;  // the map accepted the point
        bool decoy = false;
        int frame = 0;
    };
    void record() {
        ++frameNo;
        if (!creator) return;
        for (const auto& e : creator->getEnemyNodes()) {
            bool known = false;
            for (const auto& s : seen)
                if (s.target.get() == e.get()) known = true;
            if (known) continue;
            Seen s;
            s.target = e;
            s.world = e->getWorldPosition();
            s.local = e->getPosition();
            s.active = map->isActivePointForEnemy(s.world);
            s.decoy = e->isInterference();
            s.frame = frameNo;
            seen.push_back(s);
        }
    }
    void run(float seconds, const std::function<void()>& eachFrame = nullptr) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            step();
            record();
            if (eachFrame) eachFrame();
        }
    }
    // Shoots the newest live target that can be hit at its centre until it goes.
    bool killNewest() {
        auto list = creator->getEnemyNodes();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            EnemyNode* e = it->get();
            if (e->getDead() || !e->getCanBeShot()) continue;
            while (e->shootedByGun(e->getWorldPosition()).hit && !e->getDead()) {
            }
            return true;
        }
        return false;
    }

    eng::RefPtr<GameMap> map;
    eng::RefPtr<EnemyCreator> creator;
    std::vector<Seen> seen;
    int frameNo = 0;
};

inline float distance(const eng::Vec2& a, const eng::Vec2& b) { return a.distance(b); }

}  // namespace targets
