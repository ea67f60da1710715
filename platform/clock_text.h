// The clock's time and date as the game writes them: in the game-day file,
// on the status line, in message signatures and in the players' summaries.
#pragma once

#include <string>

#include "platform/clock.h"

// "hh:mm:ss", 8 characters.
std::string TimeText();
std::string TimeTextOf(const ClockTime& time);

// "mm/dd/yyyy", 10 characters.
std::string DateText();
std::string DateTextOf(const CalendarDate& date);
