#pragma once
// All game randomness comes from lrand48, seeded once (--seed, default: time).

namespace eng {

void seedRandom(long seed);
long getRandomSeed();
// The generator's 48-bit state, to carry a run's draws over to another process.
unsigned long long getRandomState();
void setRandomState(unsigned long long state);
// Float in [0, 1): lrand48() / 2^31.
float random01();
// Integer in [0, n) as the remainder of lrand48() by n; 0 when n <= 0.
long randomInt(long n);
// Float in [lo, hi).
float randomRange(float lo, float hi);
// Float in [-1, 1).
float randomMinus1To1();

}  // namespace eng
