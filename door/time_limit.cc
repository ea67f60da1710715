/*
 * Limits a call by counting minutes down to midnight, so a smaller number is a later time.
 * ComputeTimeLimit stores the deadline and its day in Session; CheckTimeLeft later compares the
 * clock with them and warns or ends the call. ComputeTimeLimit therefore has to run before the
 * checks can mean anything.
 */
#include "door/time_limit.h"

#include <algorithm>
#include <array>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/supervision.h"
#include "door/terminal_output.h"

namespace {

constexpr int kMinutesPerDay = 1440;
// Margin kept before midnight, and the least time a call is worth starting.
constexpr int kMinimumMinutes = 3;

// By minutes left, 0 to 3.
constexpr std::array<const char*, 4> kTimeMessages{
    "*** You ignored the warnings, Time Expired! ***",
    "Emergency.... You have less than 1 Minute left!",
    "Urgent....... You have less than 2 Minutes left!",
    "Warning...... You have less than 3 Minutes left!",
};

}  // namespace

int16_t MinutesToMidnightAt(const ClockTime& time) {
  // 23:58:31 counts as 1439 minutes, which leaves 1.
  int minutes = time.hour * 60 + time.minute + (time.second > 30 ? 1 : 0);
  return static_cast<int16_t>(kMinutesPerDay - minutes);
}

TimeLimit TimeLimitFor(int16_t minutes_to_midnight, int16_t seconds_left) {
  int available = minutes_to_midnight - kMinimumMinutes;
  int allowance = (seconds_left + 59) / 60;
  if (available < kMinimumMinutes || allowance < kMinimumMinutes) return {.NotEnoughTime = true};
  // With 20 minutes to midnight and 3600 seconds allowed, available is 17 and allowance 60, so the
  // limit is 17 and the deadline 3.
  int limit = std::min(available, allowance);
  return {.NotEnoughTime = false, .Deadline = static_cast<int16_t>(minutes_to_midnight - limit)};
}

int MinutesRemaining(int16_t minutes_to_midnight, int16_t deadline) {
  return std::max(0, minutes_to_midnight - deadline);
}

int16_t MinutesToMidnight() { return MinutesToMidnightAt(TimeOfDay()); }

void ComputeTimeLimit() {
  // The date first: a deadline always falls before the coming midnight.
  int day = Today().day;
  TimeLimit limit = TimeLimitFor(MinutesToMidnight(), Settings.SecondsLeft);
  Session.NotEnoughTime = limit.NotEnoughTime;
  // On refusal Deadline and DeadlineDay keep their former values.
  if (limit.NotEnoughTime) return;
  Session.Deadline = limit.Deadline;
  Session.DeadlineDay = static_cast<int16_t>(day);
}

int MinutesLeftInCall() {
  // The clock is read before the date: if midnight falls between the two, the new date still gives
  // 0. The other order could pair the old date with about 1440 minutes.
  int16_t minutes = MinutesToMidnight();
  if (Session.DeadlineDay != 0 && Today().day != Session.DeadlineDay) return 0;
  return MinutesRemaining(minutes, Session.Deadline);
}

void WarnTimeLeft(int minutes_left) {
  // Also guards the index into the four messages.
  if (minutes_left < 0 || minutes_left > 3) return;
  PrintLine("");
  PrintLine(std::string("   ") + kTimeMessages[minutes_left]);
  if (minutes_left > 0) {
    PrintText(">");
    return;
  }
  PrintLine("   .... GoodBye!");
  EndProgramAbnormally();
}

void CheckTimeLeft() {
  if (Settings.LocalMode) return;
  WarnTimeLeft(MinutesLeftInCall());
}
