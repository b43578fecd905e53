/*
 * Wraps the C library's lrand48, whose single shared state repeats a sequence only for the same
 * seed and order of calls.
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
float random01() { return static_cast<float>(lrand48()) / 2147483648.0f; }
long randomInt(long n) { return n > 0 ? lrand48() % n : 0; }
float randomRange(float lo, float hi) { return lo + (hi - lo) * random01(); }
float randomMinus1To1() { return random01() * 2.f - 1.f; }

}  // namespace eng
