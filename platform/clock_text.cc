/*
 * Formats a given time or date as text, with the forms without arguments passing in the clock's
 * current reading.
 */
#include "platform/clock_text.h"

#include <cstdio>

std::string TimeTextOf(const ClockTime& time) {
  char text[16];
  // Hour 9, minute 5, second 7 gives 09:05:07.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

std::string TimeText() { return TimeTextOf(TimeOfDay()); }

std::string DateTextOf(const CalendarDate& date) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d/%02d/%d", date.month, date.day, date.year);
  return text;
}

std::string DateText() { return DateTextOf(Today()); }
