/*
 * Pins the text of times and dates: zero-padded fields, month before day, a time's fourth value
 * left out.
 */
#include "platform/clock_text.h"

#include <gtest/gtest.h>

TEST(ClockTextTest, PadsEveryFieldToTwoDigits) {
  EXPECT_EQ(TimeTextOf({9, 5, 3, 99}), "09:05:03");
  EXPECT_EQ(TimeTextOf({23, 59, 59, 0}), "23:59:59");
  EXPECT_EQ(DateTextOf({2024, 1, 7}), "01/07/2024");
  EXPECT_EQ(DateTextOf({1999, 12, 31}), "12/31/1999");
}
