// The call's time limit as arithmetic on minutes before midnight, apart from
// the clock so that every case can be checked at a chosen time of day.
#pragma once

#include <cstdint>

#include "platform/clock.h"

// 1440 at midnight, one less every minute; seconds above 30 round up.
int16_t MinutesToMidnightAt(const ClockTime& time);

struct TimeLimit {
  bool NotEnoughTime = false;
  int16_t Deadline = 0;  // minutes before midnight; meaningful unless NotEnoughTime
};

// A call ends at least three minutes before midnight and is refused when
// fewer than three minutes are left to it, by the clock or by the allowance
// (seconds_left rounded up to whole minutes).
TimeLimit TimeLimitFor(int16_t minutes_to_midnight, int16_t seconds_left);

// Whole minutes left before the deadline, never below 0.
int MinutesRemaining(int16_t minutes_to_midnight, int16_t deadline);

// Minutes left in the call by the clock and Session's deadline; 0 once the
// date has moved past the deadline's day (a caller who sat at a prompt past
// the deadline until after midnight). Without a computed deadline day only
// the minutes count.
int MinutesLeftInCall();

// The warning for the last three minutes, or the end of the call at 0 (through
// the abnormal exit); nothing from 4 minutes up.
void WarnTimeLeft(int minutes_left);
