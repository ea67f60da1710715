#include "platform/random.h"

#include <cstdlib>

#include "platform/clock.h"

namespace {

// SplitMix64: one 64-bit word of state, a few multiplies and shifts per
// draw, and a stream that passes the usual statistical batteries. Written
// out here rather than taken from <random>, so that a seed gives the same
// galaxy and the same battles with every standard library.
struct SplitMix64 {
  uint64_t state = 1;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
};

SplitMix64 generator;

}  // namespace

void SeedRandomWith(uint64_t seed) { generator.state = seed; }

void SeedRandom() {
  if (const char* fixed = std::getenv("KORVANE_SEED"); fixed && *fixed) {
    SeedRandomWith(std::strtoull(fixed, nullptr, 10));
    return;
  }
  ClockTime now = TimeOfDay();
  SeedRandomWith(((static_cast<uint64_t>(now.hour) * 60 + now.minute) * 60 + now.second) * 100 +
                 now.hundredths);
}

// Multiply and shift (Lemire): the high word of draw × n is uniform in
// 0..n-1 once the few low words that would favour some values are rejected;
// the division that finds them runs only when a low word is small enough to
// be one of them, so a draw costs one multiplication. A range of one still
// takes its draw, so the sequence of draws does not depend on the sizes
// asked for.
int RandomBelow(int n) {
  if (n < 1) return 0;
  const uint64_t range = static_cast<uint64_t>(n);
  unsigned __int128 product = static_cast<unsigned __int128>(generator.Next()) * range;
  uint64_t low = static_cast<uint64_t>(product);
  if (low < range) {
    const uint64_t threshold = (0 - range) % range;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(generator.Next()) * range;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<int>(product >> 64);
}
