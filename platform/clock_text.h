// The clock's time and date as the game writes them: in the game-day file,
// on the status line, in message signatures and in the players' summaries.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

// "hh:mm:ss", 8 characters.
std::string TimeText();
std::string TimeTextOf(const ClockTime& time);

// "mm/dd/yyyy", 10 characters.
std::string DateText();
std::string DateTextOf(const CalendarDate& date);

// The date of a "mm/dd/yyyy" text; false for any other text.
bool ParseDateText(std::string_view text, CalendarDate* date);
// Days from 1 January 1970 to the date (negative before), by the calendar:
// the difference of two is the calendar days between them.
long DayNumberOf(const CalendarDate& date);
