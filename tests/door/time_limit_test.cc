/*
 * Checks time arithmetic done in minutes left until midnight, a number that falls as the evening
 * goes on. MinutesToMidnightAt makes it from a clock time, TimeLimitFor combines it with an
 * allowance in seconds into a deadline on the same scale, and MinutesRemaining measures the
 * distance to that deadline.
 */
#include "door/time_limit.h"

#include <gtest/gtest.h>

namespace {

TEST(MinutesToMidnightAt, CountsDownFromMidnightRoundingSecondsAboveThirty) {
  struct Case {
    ClockTime time;
    int expected;
  };
  // 14:10:30 is minute 850, leaving 1440 - 850 = 590; one second later the started minute counts
  // as gone.
  const Case cases[] = {
      {{0, 0, 0, 0}, 1440},   {{0, 0, 31, 0}, 1439}, {{14, 10, 30, 99}, 590},
      {{14, 10, 31, 0}, 589}, {{23, 54, 0, 0}, 6},   {{23, 59, 31, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MinutesToMidnightAt(c.time), c.expected)
        << c.time.hour << ":" << c.time.minute << ":" << c.time.second;
  }
}

TEST(TimeLimitFor, AllowanceRoundsUpToWholeMinutesAndNeedsThree) {
  EXPECT_FALSE(TimeLimitFor(600, 121).NotEnoughTime);
  // 121 seconds round up to 3 minutes, and 600 - 3 = 597.
  EXPECT_EQ(TimeLimitFor(600, 121).Deadline, 597);
  EXPECT_TRUE(TimeLimitFor(600, 120).NotEnoughTime);
  EXPECT_TRUE(TimeLimitFor(600, 0).NotEnoughTime);
  EXPECT_TRUE(TimeLimitFor(600, -60).NotEnoughTime);
}

TEST(TimeLimitFor, CallEndsThreeMinutesBeforeMidnight) {
  // 23:54:00 leaves 3 minutes after the margin; 23:55:00 leaves 2.
  TimeLimit late = TimeLimitFor(MinutesToMidnightAt({23, 54, 0, 0}), 32400);
  EXPECT_FALSE(late.NotEnoughTime);
  EXPECT_EQ(late.Deadline, 3);
  EXPECT_TRUE(TimeLimitFor(MinutesToMidnightAt({23, 55, 0, 0}), 32400).NotEnoughTime);

  // The whole allowance (9 hours) when midnight is further away.
  EXPECT_EQ(TimeLimitFor(1000, 32400).Deadline, 1000 - 540);
  // The clock's limit when midnight comes first.
  EXPECT_EQ(TimeLimitFor(100, 32400).Deadline, 3);
}

TEST(MinutesRemaining, IsTheDifferenceNeverBelowZero) {
  EXPECT_EQ(MinutesRemaining(500, 497), 3);
  EXPECT_EQ(MinutesRemaining(497, 497), 0);
  // 490 is a later time than 497, so the deadline has passed.
  EXPECT_EQ(MinutesRemaining(490, 497), 0);
}

}  // namespace
