// The game's one uniform random generator.
#pragma once

#include <cstdint>

// Seeds from the time of day, or from the environment setting KORVANE_SEED
// (a decimal number) when it is set, so a galaxy can be reproduced.
void SeedRandom();

// Seeds with a fixed value (tests).
void SeedRandomWith(uint64_t seed);

// A uniform random integer in 0..n-1; n must be at least 1.
int RandomBelow(int n);
