/*
 * Reads the system clocks and converts them to the calendar, time-of-day and interval values
 * declared in the header.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include <ctime>

namespace {

struct tm LocalNow(long* microseconds) {
  // One reading supplies both seconds and microseconds, so the hundredths belong to the second
  // shown.
  struct timeval now {};
  gettimeofday(&now, nullptr);
  struct tm local {};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  if (microseconds) *microseconds = now.tv_usec;
  return local;
}

}  // namespace

ClockTime TimeOfDay() {
  long micro = 0;
  struct tm local = LocalNow(&micro);
  // For example, 999999 microseconds give 99 hundredths.
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(micro / 10000)};
}

CalendarDate Today() {
  struct tm local = LocalNow(nullptr);
  // tm_year counts from 1900 and tm_mon from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

long long MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

long long WallClockSeconds() {
  struct timeval now {};
  gettimeofday(&now, nullptr);
  return now.tv_sec;
}
