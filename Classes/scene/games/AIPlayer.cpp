/*
 * Plays a run by itself in a loop of actions on the map: choose a target, swing the map, fire,
 * pause, start over. The crosshair is not moved; the map travels the opposite way instead. Each
 * step queues the next one, so the loop ends by itself once a step or callback finds the run off
 * the stage.
 */
#include "scene/games/AIPlayer.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "scene/games/AimNode.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "scene/games/GameMap.h"

using namespace eng;

namespace {
constexpr float kIdleWait = 0.1f;
// The longest pause after a shot: step() multiplies it by 0.7 to 1, giving 0.14 to 0.2 seconds.
constexpr float kShotPause = 0.2f;
// Share of half the target's width used for aiming: a 100-wide target is aimed at up to 35 from
// its centre.
constexpr float kAimSpread = 0.7f;
}  // namespace

// The context is set before init(), which refuses a null one.
AIPlayer* AIPlayer::create(Context* context) {
    return createAutoreleased<AIPlayer>([context](AIPlayer* p) {
        p->context = context;
        return p->init();
    });
}

bool AIPlayer::init() { return context && Node::init(); }

float AIPlayer::finderAimError(float sensitivity) {
    // Written as a negation so that NaN is caught too; 0 is what a context without a sensitivity
    // returns.
    if (!(sensitivity > 0) || !std::isfinite(sensitivity)) return 0.f;
    // At 3.2, twice the preferred value, e is 0.5 x ln 2 = 0.35; at 0.8 it is -0.35.
    const float e = kOvershootPerLog * std::log(sensitivity / kPreferredSensitivity);
    return std::fmax(-kMaxAimError, std::fmin(kMaxAimError, e));
}

void AIPlayer::start() {
    if (GlobalData::getInstance()->isTestingSensivity()) {
        scheduleOnce(
            [this](float) {
                if (context->isOnStage()) context->leaveAsAutoPlayer();
            },
            kSensitivityTestSeconds, "leaveSensitivityTest");
    }
    step();
}

void AIPlayer::step() {
    Node* run = getParent();
    GameMap* map = run && context->isOnStage() ? context->getGameMap() : nullptr;
    if (!map) return;
    // The queued actions belong to the map, so they hold a reference that keeps this node alive
    // until they are done.
    RefPtr<AIPlayer> self(this);
    // The run is over for us once its layer has left the stage (or let us go).
    auto going = [self, run] { return self->getParent() == run && self->context->isOnStage(); };
    auto next = CallFunc::create([self, going] {
        if (going()) self->step();
    });

    EnemyNode* chosen = nullptr;
    if (EnemyCreator* creator = context->getEnemyCreator()) {
        const Size win = Director::getInstance()->getWinSize();
        const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
        const EnemyCreator::EnemyList targets = creator->getEnemyNodes();
        float best = kMaxDistance;
        // Walked from the end: of several attacking targets the last in the list wins, whatever
        // its distance.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
            EnemyNode* e = it->get();
            // Decoys can never be hit: aiming at one only wastes shots.
            if (!e || e->getDead() || !e->getCanBeShot()) continue;
            if (e->getDanger()) {
                chosen = e;
                break;
            }
            const float d = e->getWorldPosition().distance(centre);
            if (d < best) {
                best = d;
                chosen = e;
            }
        }
        if (chosen) {
            const float a = 2.f * kPI * random01();
            const float r = chosen->getEnemySize().width * 0.5f * kAimSpread * random01();
            const Vec2 aim = chosen->getWorldPosition() + Vec2(r * std::cos(a), r * std::sin(a));
            Vec2 d = aim - centre;
            float swing = d.length() / kSwingSpeed;
            // No random draw here: the other modes' draws stay as they were.
            if (GlobalData::getInstance()->getEnemyModeType() == SensitivityFinder) {
                const float e = finderAimError(context->getAimSensitivity());
                d = d * (1.f + e);
                swing *= 1.f + kSettlePerError * std::fabs(e);
            }
            // The run can end during the swing, so the stage is checked again before firing.
            map->runAction(Sequence::create(MoveBy::create(swing, -d), CallFunc::create([self, going] {
                                                if (!going()) return;
                                                if (AimNode* aimNode = self->context->getAimNode()) aimNode->shoot();
                                            }),
                                            DelayTime::create(kShotPause * (0.7f + 0.3f * random01())), next));
            return;
        }
    }
    // With no target to shoot at, the loop stays alive by looking again after 0.1 seconds.
    map->runAction(Sequence::create(DelayTime::create(kIdleWait), next));
}
