// The one place that reads the system clock. Everything that needs the time
// of day or the date asks here, so tests can fake the clock from outside.
#pragma once

struct ClockTime {
  int hour;        // 0..23
  int minute;      // 0..59
  int second;      // 0..59
  int hundredths;  // 0..99
};

struct CalendarDate {
  int year;   // four digits
  int month;  // 1..12
  int day;    // 1..31
};

ClockTime TimeOfDay();
CalendarDate Today();

// Seconds since 1970 by the time-of-day clock (which a sysop, or a test, may
// set): for spans of minutes that the faked clock of the tests must govern.
long long WallClockSeconds();

// Milliseconds on a clock that only moves forward, whatever is done to the
// time of day: for timeouts and intervals.
long long MonotonicMilliseconds();
