// The game's one uniform random generator.
#pragma once

#include <cstdint>

// Seeds from the time of day, or from the environment setting KORVANE_SEED
// (a decimal number) when it is set, so a galaxy can be reproduced.
void SeedRandom();

// Seeds with a fixed value (tests).
void SeedRandomWith(uint64_t seed);

// SplitMix64: one 64-bit word of state, a few multiplies and shifts per
// draw, and a stream that passes the usual statistical batteries. Written
// out here rather than taken from <random>, so that a seed gives the same
// galaxy and the same battles with every standard library; inline, because
// a game day makes hundreds of thousands of draws in its battles.
struct RandomGenerator {
  uint64_t State = 1;
};
extern RandomGenerator Random;

inline uint64_t NextRandomWord() {
  uint64_t z = (Random.State += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The rare case of RandomBelow: a low word small enough to be one that
// would favour some values; draws again until it is none of them.
uint64_t RedrawBelow(uint64_t range, unsigned __int128 product);

// A uniform random integer in 0..n-1 (0 when n is below 1). Multiply and
// shift (Lemire): the high word of draw × n is uniform once the few low
// words that would favour some values are rejected, and the division that
// finds them runs only when a low word is below n, so a draw costs one
// multiplication. A range of one still takes its draw, so the sequence of
// draws does not depend on the sizes asked for.
inline int RandomBelow(int n) {
  if (n < 1) return 0;
  const uint64_t range = static_cast<uint64_t>(n);
  const unsigned __int128 product = static_cast<unsigned __int128>(NextRandomWord()) * range;
  if (static_cast<uint64_t>(product) < range) return static_cast<int>(RedrawBelow(range, product));
  return static_cast<int>(product >> 64);
}
