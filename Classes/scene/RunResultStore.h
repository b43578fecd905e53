#pragma once
// Writes down what a run leaves (run/RunResult) the moment it ends: the
// store's writes in one batch, then the leaderboard, before any result
// screen animates, so a tap, a quit or a kill during the count loses nothing.
#include "run/RunResult.h"

namespace RunResultStore {

// At a run's game over, with GameData complete: works the result out, stores
// it, and keeps it for the result screen (the drill's verdict also in GameData
// and the session's rank).
void storeRunEnd(bool timeUp);

// For a result screen: the result the run stored, or, when the screen opens
// without one waiting (the tour), the screen's part worked out of GameData
// as it stands and stored now.
run::RunResult takeForScreen(bool training);


}  // namespace RunResultStore
