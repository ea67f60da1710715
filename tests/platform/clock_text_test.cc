/*
 * Checks that times and dates become fixed-width text, that date text parses back to the same
 * date, and that subtracting day numbers gives calendar days.
 */
#include "platform/clock_text.h"

#include <gtest/gtest.h>

TEST(ClockTextTest, PadsEveryFieldToTwoDigits) {
  // The fourth field, 99 here, does not appear in the text.
  EXPECT_EQ(TimeTextOf({9, 5, 3, 99}), "09:05:03");
  EXPECT_EQ(TimeTextOf({23, 59, 59, 0}), "23:59:59");
  EXPECT_EQ(DateTextOf({2024, 1, 7}), "01/07/2024");
  EXPECT_EQ(DateTextOf({1999, 12, 31}), "12/31/1999");
}

// The calendar days between two dates, across months, leap days and years;
// what the new game after a win counts.
TEST(ClockTextTest, DatesReadBackAndCalendarDaysBetweenThem) {
  struct Case {
    const char* from;
    const char* to;
    long days;
  } cases[] = {
      {"12/31/2026", "12/31/2026", 0}, {"12/31/2026", "01/01/2027", 1}, {"02/28/2024", "03/01/2024", 2},
      {"02/28/2025", "03/01/2025", 1}, {"01/01/2000", "01/01/2001", 366}, {"03/01/1900", "03/01/1901", 365},
      {"01/01/1970", "01/01/1970", 0},
  };
  for (const Case& c : cases) {
    CalendarDate from{}, to{};
    ASSERT_TRUE(ParseDateText(c.from, &from)) << c.from;
    ASSERT_TRUE(ParseDateText(c.to, &to)) << c.to;
    // 02/28/2024 to 03/01/2024 gives 2 because February 29 lies between; the same dates in 2025
    // give 1.
    EXPECT_EQ(DayNumberOf(to) - DayNumberOf(from), c.days) << c.from << " to " << c.to;
    EXPECT_EQ(DateTextOf(from), c.from);
  }
  // The differences above would hold for any starting day; this pins day zero.
  EXPECT_EQ(DayNumberOf({1970, 1, 1}), 0);
  CalendarDate unused{};
  // Unpadded fields, out-of-range months or days, other separators and non-digits must all be
  // refused.
  for (const char* bad : {"", "1/2/2026", "13/01/2026", "12/32/2026", "12-31-2026", "12/31/20x6"}) {
    EXPECT_FALSE(ParseDateText(bad, &unused)) << bad;
  }
}
