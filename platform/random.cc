/*
 * Holds the generator's state, seeds it, and finishes the draws that RandomBelow cannot accept at
 * once.
 */
#include "platform/random.h"

#include <cstdlib>

#include "platform/clock.h"

RandomGenerator Random;

void SeedRandomWith(uint64_t seed) { Random.State = seed; }

void SeedRandom() {
  if (const char* fixed = std::getenv("KORVANE_SEED"); fixed && *fixed) {
    SeedRandomWith(std::strtoull(fixed, nullptr, 10));
    return;
  }
  ClockTime now = TimeOfDay();
  SeedRandomWith(((static_cast<uint64_t>(now.hour) * 60 + now.minute) * 60 + now.second) * 100 +
                 now.hundredths);
}

uint64_t RedrawBelow(uint64_t range, unsigned __int128 product) {
  // Unsigned wrap makes this 2^64 modulo range: for a range of 10 it is 6, so low words 0 to 5 are
  // drawn again.
  const uint64_t threshold = (0 - range) % range;
  while (static_cast<uint64_t>(product) < threshold) {
    product = static_cast<unsigned __int128>(NextRandomWord()) * range;
  }
  return static_cast<uint64_t>(product >> 64);
}
