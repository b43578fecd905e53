/*
 * Turns the game's run events into records of the run log. start subscribes follow to the events:
 * a RunStarted event notes the rank, and a RunEnded event that carries figures goes through
 * recordOf, which joins them with the settings stored at that moment, and is appended to the log.
 * The subscription's callback holds this object's address, so the destructor ends it.
 */
#include "boot/RunLogKeeper.h"

#include <algorithm>
#include <ctime>

#include "boot/Version.h"
#include "data/GlobalData.h"
#include "data/PadAim.h"
#include "engine/core/InputTap.h"
#include "data/RunLog.h"
#include "data/RunModes.h"
#include "data/UserData.h"
#include "scene/GameEvents.h"
#include "scene/OperationSelector.h"
#include "scene/games/GameData.h"

namespace {

RunRecord recordOf(const GameData& d, int rank) {
    const GlobalData* g = GlobalData::getInstance();
    UserData* store = UserData::getInstance();
    RunRecord r;
    // The real time: a headless run's clock runs ahead of it.
    r.date = RunLog::utcDate(std::time(nullptr));
    r.version = VEYRANT_VERSION;
    r.mode = RunSetup::modeName(g->getEnemyModeType());
    r.rank = rank;
    // Tilt outranks the other inputs: each later branch tests !tilt. Without it the stored scheme
    // gives "buttons" for 0 and "split" otherwise, until gyro, mouse look or a pad, tried in that
    // order, replaces the label.
    const bool tilt = store->getValue(TiltOn) != 0;
    const eng::InputTap* tap = eng::InputTap::getInstance();
    r.input = tilt ? "tilt" : OperationSelector::getStoredScheme() == 0 ? "buttons" : "split";
    r.sensitivity = store->getFloatValue(tilt ? TiltSensitivity : Sensitivity);
    // The desktop's schemes, in the order the finder picks the one aimed with.
    if (!tilt && store->getValue(GyroOn) != 0 && tap->hasGyro()) {
        r.input = "gyro";
        r.sensitivity = padaim::gyroSensitivity(store->getValue(GyroSensitivity));
    } else if (!tilt && store->getValue(MouseLook) != 0) {
        r.input = "mouse-look";
        // The setting is in tenths, so 125 is logged as 12.5.
        r.cmPerWidth = static_cast<float>(OperationSelector::getMouseCmTenths()) / 10.f;
        r.dpi = OperationSelector::getMouseDpi();
    } else if (!tilt && tap->getControllerCount() > 0) {
        r.input = "pad";
        r.sensitivity = padaim::stickSensitivity(store->getValue(PadStickSensitivity));
    }
    r.score = d.score;
    r.kills = d.killCount;
    r.shots = d.shotCount;
    r.hits = d.hitCount;
    r.misses = d.missCount;
    r.accuracy = RunLog::accuracy(d.hitCount, d.shotCount);
    r.combos = d.comboCount;
    r.playTime = d.playTime;
    r.averageTime = d.averageTime;
    // The run's blasts are its kills, in order, then the targets blown up as it stops.
    const size_t kills = d.killCount > 0 ? static_cast<size_t>(d.killCount) : 0;
    // 12 kills with 15 times keep the first 12; 12 kills with 10 times keep all 10, so the copy
    // never runs past the list.
    const size_t kept = std::min(kills, d.reactionTimes.size());
    r.reactionTimes.assign(d.reactionTimes.begin(), d.reactionTimes.begin() + static_cast<long>(kept));
    return r;
}

}  // namespace

RunLogKeeper::~RunLogKeeper() {
    if (subscription) GameEvents::unsubscribe(subscription);
}

void RunLogKeeper::start(std::optional<long> seed) {
    firstRunSeed = seed;
    // A second call replaces the seed but not the subscription, so no run is logged twice.
    if (!subscription) subscription = GameEvents::subscribe([this](const GameEvent& e) { follow(e); });
}

void RunLogKeeper::follow(const GameEvent& e) {
    const GlobalData* g = GlobalData::getInstance();
    if (e.kind == GameEventKind::RunStarted) {
        rankAtStart = g->getEnemyModeRank();
        return;
    }
    if (e.kind != GameEventKind::RunEnded || !e.figures) return;
    // The main mode's rank is its level, which rises during the run.
    const int rank = g->getTrainingMode() && rankAtStart > 0 ? rankAtStart : g->getEnemyModeRank();
    RunRecord run = recordOf(*e.figures, rank);
    // Only the first logged run can carry the seed; runsBefore is set even when there was none.
    if (!runsBefore && firstRunSeed) run.seed = *firstRunSeed;
    runsBefore = true;
    rankAtStart = 0;
    RunLog::append(RunLog::defaultPath(), run);
}
