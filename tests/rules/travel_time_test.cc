#include "rules/travel_time.h"

#include <cstdint>

#include "rules_fixture.h"

namespace {

using TravelTimeTest = RulesTest;

// The distance over DistanceMul plus 0.69, truncated, at least 1: pairs on
// either side of each day's boundary, where a constant a hundredth off moves
// a journey by a day.
TEST_F(TravelTimeTest, WholeDaysOnEitherSideOfTheDayBoundaries) {
  struct Case {
    int16_t distance_mul;
    int16_t dx, dy;
    int16_t days;
  } cases[] = {
      {7, 0, 0, 1},     // to itself: 0.69, raised
      {7, 3, 0, 1},     // 1.12
      {7, 3, 4, 1},     // 5 apart: 1.40
      {7, 9, 1, 1},     // 1.984
      {7, 9, 2, 2},     // 2.007 (1 day with 0.68)
      {7, 10, 0, 2},    // 2.12
      {7, 16, 0, 2},    // 2.98
      {7, 16, 2, 2},    // 2.9935 (3 days with 0.70)
      {7, -16, -2, 2},  // the other way
      {7, 15, 6, 2},    // 2.998
      {7, 16, 3, 3},    // 3.016
      {7, 17, 0, 3},    // 3.12
      {1, 0, 1, 1},     // 1.69
      {1, 1, 1, 2},     // 2.104
      {20, 6, 0, 1},    // 0.99, raised
      {10, 199, 199, 28},
      {1, 32766, 32766, INT16_MAX},  // corner to corner of the largest map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "DistanceMul " << c.distance_mul << ", dx " << c.dx
                                    << ", dy " << c.dy);
    Parameters.DistanceMul = c.distance_mul;
    Planets[1].X = 1;
    Planets[1].Y = 1;
    Planets[2].X = static_cast<int16_t>(1 + c.dx);
    Planets[2].Y = static_cast<int16_t>(1 + c.dy);
    EXPECT_EQ(TravelTime("AA", "AB"), c.days);
  }
}

}  // namespace
