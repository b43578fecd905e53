// The desktop leaderboard file as found on disk: read, then a score added
// (which writes it back) and read again.
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzTarget.h"
#include "platform/DesktopHost.h"

VEYRANT_FUZZ_TARGET(leaderboard) {
    fuzz::freshGame();
    fuzz::writeFile(DesktopHost::leaderboardPath(), data, size);
    (void)DesktopHost::readLeaderboard();
    DesktopHost host("");
    host.reportScore(1234);
    host.reportScore("reaction", 321);
    const Json::Value after = DesktopHost::readLeaderboard();
    if (!after.isObject()) fuzz::fail("the board written back is not an object");
}
