/*
 * Wraps the C library's 48-bit generator, whose single process-wide state is shared by all the
 * draws here, so an extra draw anywhere shifts the ones after it.
 */
#include "engine/base/Random.h"

#include <cstdlib>

namespace eng {

static long g_seed = 0;

void seedRandom(long seed) {
    g_seed = seed;
    srand48(seed);
}
long getRandomSeed() { return g_seed; }

unsigned long long getRandomState() {
    // seed48 hands back the state it replaces: put it straight back.
    unsigned short probe[3] = {0, 0, 0};
    // Points into the library's own buffer, which the next seed48 call overwrites; hence the copy
    // before restoring.
    const unsigned short* old = seed48(probe);
    unsigned short keep[3] = {old[0], old[1], old[2]};
    seed48(keep);
    return static_cast<unsigned long long>(keep[0]) | static_cast<unsigned long long>(keep[1]) << 16 |
           static_cast<unsigned long long>(keep[2]) << 32;
}

void setRandomState(unsigned long long state) {
    unsigned short s[3] = {static_cast<unsigned short>(state & 0xffff), static_cast<unsigned short>(state >> 16 & 0xffff),
                           static_cast<unsigned short>(state >> 32 & 0xffff)};
    seed48(s);
}
float random01() { return static_cast<float>(lrand48()) / 2147483648.0f; }
// For n <= 0 nothing is drawn, so the sequence does not move on.
long randomInt(long n) { return n > 0 ? lrand48() % n : 0; }
float randomRange(float lo, float hi) { return lo + (hi - lo) * random01(); }
float randomMinus1To1() { return random01() * 2.f - 1.f; }

}  // namespace eng
