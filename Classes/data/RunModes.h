#pragma once
// Modes by name (the command line) and the session state a run of a mode
// starts from.
#include <string>

#include "data/EnemyModeType.h"

namespace RunSetup {

// The enumerator name ("JiChu" ... "SpeedBall", "Main", "SensitivityFinder").
const char* modeName(EnemyModeType type);
// False for a name that is not one of the modes (exact spelling).
bool modeFromName(const std::string& name, EnemyModeType& out);
// "JiChu, Fangshoufanji, ..., Main, SensitivityFinder".
std::string validModeNames();

// Session state for a run of `type`: training mode for every drill, the
// sensitivity test at rank 3, the finder at rank 1, the main mode from level 1; a drill takes
// `rank` (1..6), or its stored rank when `rank` is 0 or less.
void prepare(EnemyModeType type, int rank);

// The run asked for on the command line, started from the loading screen
// instead of the home screen. Set at each launch.
struct DirectRun {
    bool requested = false;
    EnemyModeType mode = Main;
    int rank = 0;
};
DirectRun& directRun();

}  // namespace RunSetup
