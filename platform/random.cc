#include "platform/random.h"

#include <cstdlib>
#include <random>

#include "platform/clock.h"

namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator(1);
  return generator;
}

}  // namespace

void SeedRandomWith(uint64_t seed) { Generator().seed(seed); }

void SeedRandom() {
  if (const char* fixed = std::getenv("KORVANE_SEED"); fixed && *fixed) {
    SeedRandomWith(std::strtoull(fixed, nullptr, 10));
    return;
  }
  ClockTime now = TimeOfDay();
  SeedRandomWith(((static_cast<uint64_t>(now.hour) * 60 + now.minute) * 60 + now.second) * 100 +
                 now.hundredths);
}

// Rejection sampling rather than std::uniform_int_distribution, whose output
// differs between standard libraries: a seed must give the same galaxy everywhere.
// A range of one still takes its draw, so the sequence of draws does not
// depend on the sizes asked for.
int RandomBelow(int n) {
  if (n < 1) return 0;
  const uint64_t range = static_cast<uint64_t>(n);
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t draw;
  do {
    draw = Generator()();
  } while (draw >= limit);
  return static_cast<int>(draw % range);
}
