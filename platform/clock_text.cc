/*
 * Converts clock readings to fixed-layout text, and dates from text and to day counts. The forms
 * without arguments read the clock and pass the reading to the others, which depend on their
 * arguments alone.
 */
#include "platform/clock_text.h"

#include <cstdio>

std::string TimeTextOf(const ClockTime& time) {
  char text[16];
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

bool ParseDateText(std::string_view text, CalendarDate* date) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  // A character that is no digit gives -1, which the range checks below reject, so *date is
  // written only on success.
  auto digits = [&](size_t from, size_t count) {
    int value = 0;
    for (size_t k = from; k < from + count; ++k) {
      if (text[k] < '0' || text[k] > '9') return -1;
      value = value * 10 + (text[k] - '0');
    }
    return value;
  };
  const int month = digits(0, 2), day = digits(3, 2), year = digits(6, 4);
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) return false;
  *date = {.year = year, .month = month, .day = day};
  return true;
}

long DayNumberOf(const CalendarDate& date) {
  // Days from civil: the year taken from March, so the leap day ends it.
  const long y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates toward zero; subtracting 399 first rounds negative years down, so
  // year_of_era stays within 0..399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long year_of_era = y - era * 400;
  // Months count from March as 0, and the fraction gives the days before each: April 155 / 5 = 31,
  // May 308 / 5 = 61.
  const long day_of_year = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 1 January 1970, era 4 and day_of_era 135080 give 584388 + 135080 - 719468 = 0.
  return era * 146097 + day_of_era - 719468;
}
