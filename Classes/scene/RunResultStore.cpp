/*
 * Turns a finished run into a stored result and hands it to the result screen. The figures come
 * from GameData, the goal from the session and the old bests from the user's store; `run::workOut`
 * combines them and `store` writes what the result's flags ask for. `storeRunEnd` leaves the
 * result in GameData with `resultWaiting` set, and `takeForScreen` collects it from there, or
 * works out and stores one itself when none is waiting.
 */
#include "scene/RunResultStore.h"

#include "data/EnemyModeDataManager.h"
#include "data/GameDataHelper.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/PlatformUtil.h"
#include "scene/games/GameData.h"

namespace {

// `timeUp` is not kept in GameData, so the caller has to supply it.
run::RunFigures figuresOfRun(bool training, bool timeUp) {
    const GameData* d = GameData::getInstance();
    run::RunFigures f;
    f.training = training;
    f.score = d->score;
    f.killCount = d->killCount;
    f.shotCount = d->shotCount;
    f.comboCount = d->comboCount;
    f.playTime = d->playTime;
    f.missCount = d->missCount;
    f.hitCount = d->hitCount;
    f.averageTime = d->averageTime;
    f.timeUp = timeUp;
    return f;
}

// ZenMode is tested first, so it is judged by reaction time whatever its record's `surviveGoal`
// says.
run::DrillGoal goalOfSession() {
    GlobalData* g = GlobalData::getInstance();
    const EnemyModeData& record = g->getCurrentEnemyModeData();
    run::DrillGoal goal;
    goal.kind = g->getEnemyModeType() == ZenMode ? run::DrillGoal::Kind::ReactionTime
                : record.surviveGoal             ? run::DrillGoal::Kind::Survive
                                                 : run::DrillGoal::Kind::Kills;
    goal.rank = g->getEnemyModeRank();
    goal.killGoals = record.killGoals;
    goal.reactionTimeLimits = record.reactionTimeLimits;
    return goal;
}

// Must be read before `store` writes, so that the run is compared with the records that stood
// before it.
run::StoredRecords storedRecords() {
    UserData* user = UserData::getInstance();
    const EnemyModeType mode = GlobalData::getInstance()->getEnemyModeType();
    run::StoredRecords s;
    s.bestScore = user->getValue(BestScore);
    s.drillBestScore = user->getEnemyModeBestScore(mode);
    s.drillBestTime = user->getFloatValue(ZenBestReactionTime);
    s.ratingCount = GameDataHelper::getInstance()->getValue(EvaluateCount);
    return s;
}

// `wholeRun`: the run's own end, which also settles the guide, the game count and the rank.
void store(const run::RunResult& r, bool wholeRun) {
    UserData* user = UserData::getInstance();
    GlobalData* g = GlobalData::getInstance();
    const EnemyModeType mode = g->getEnemyModeType();
    {
        // One transaction: a kill between separate writes left the best, the
        // histories the chart draws and the rank out of step.
        eng::UserDefault::Batch results;
        if (wholeRun) {
            if (r.guideDone) user->setValue(GuideDone, 1);
            // This is the stored rank; `storeRunEnd` raises the session's own copy afterwards.
            if (r.verdict.rankUp) user->setEnemyModeRank(mode, r.verdict.rank);
        }
        if (!r.figures.training) {
            if (r.newBest) user->setValue(BestScore, r.bestScore);
            if (r.addsToHistories) {
                g->pushReactionTime(r.figures.averageTime);
                g->pushScore(static_cast<float>(r.finalScore));
            }
        } else if (r.drillBestChanged) {
            // This mode keeps its best as a time under a key of its own; the other drills keep a
            // best score per mode.
            if (mode == ZenMode)
                user->setFloatValue(ZenBestReactionTime, r.drillBestTime);
            else
                user->setEnemyModeBestScore(mode, r.drillBestScore);
        }
        if (r.countsRatingCheck) GameDataHelper::getInstance()->setValue(EvaluateCount, r.ratingCount);
        // A failed commit is logged and nothing more: the score below is still reported.
        if (!results.commit()) eng::log("RunResultStore: the run's results could not be stored");
    }
    // The leaderboard belongs to the host, outside the store: told once the store has the run.
    if (!r.reportsScore) return;
    // A drill reports to the leaderboard its record names; the main mode uses the overload without
    // an id.
    if (r.figures.training)
        PlatformUtil::getInstance()->reportScore(g->getCurrentEnemyModeData().leaderboardId, r.reportedValue);
    else
        PlatformUtil::getInstance()->reportScore(r.reportedValue);
}

}  // namespace

namespace RunResultStore {

void storeRunEnd(bool timeUp) {
    GameData* d = GameData::getInstance();
    GlobalData* g = GlobalData::getInstance();
    const run::RunFigures f = figuresOfRun(g->getTrainingMode(), timeUp);
    const run::DrillGoal goal = goalOfSession();
    // The main mode has no drill goal to judge, so it passes a default verdict.
    const run::DrillVerdict verdict = f.training ? run::drillVerdict(f, goal) : run::DrillVerdict{};
    const run::RunResult r = run::workOut(f, goal, verdict, storedRecords());
    store(r, true);
    if (f.training) {
        d->goalReached = verdict.goalReached;
        d->rankUp = verdict.rankUp;
        // Raised after the result is worked out, because `goalOfSession` reads the session's rank:
        // a run played at rank 2 must be judged by the goal of rank 2, even when it earns rank 3.
        if (verdict.rankUp) g->setEnemyModeRank(verdict.rank);
    }
    d->result = r;
    d->resultWaiting = true;
}

run::RunResult takeForScreen(bool training) {
    GameData* d = GameData::getInstance();
    if (d->resultWaiting) {
        // The result is handed out once; another call takes the path below and works it out again
        // from GameData.
        d->resultWaiting = false;
        return d->result;
    }
    GlobalData* g = GlobalData::getInstance();
    // The verdict is put together from what GameData and the session hold, not judged again. After
    // a rank-up in `storeRunEnd` the session's rank is already the new one.
    run::DrillVerdict verdict;
    verdict.goalReached = d->goalReached;
    verdict.rankUp = d->rankUp;
    verdict.rank = g->getEnemyModeRank();
    const run::RunResult r = run::workOut(figuresOfRun(training, false), goalOfSession(), verdict, storedRecords());
    // Not the run's own end, so the guide and the stored rank are left alone.
    store(r, false);
    return r;
}

}  // namespace RunResultStore
