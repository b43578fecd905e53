#pragma once
// What the game keeps for the length of a process: its singletons, the hooks
// they install and the settings store under them.
//
// resetGameState() drops all of it, so the next use of any singleton starts
// as on a fresh launch (each is made again from the store and the device
// language in force then). Tests call it between cases; the game never
// needs to. A new singleton derives from Singleton<T> (util/Singleton.h) and
// is dropped with the others without a line in GameState.cpp.
void resetGameState();
