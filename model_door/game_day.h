// The game-day file korvadat.txt: line 1 the number of the current game day,
// line 2 the calendar date (mm/dd/yyyy) on which that day began.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kGameDayFileName = "korvadat.txt";

// GameDay from line 1: its digits among the first 20 characters (none: 0).
int16_t ReadGameDay();

// The date on line 2, as written there.
std::string ReadGameDayDate();

// True when the date on line 2 is not today's, earlier or later.
bool MaintenanceDue();

// Calendar days from the date on line 2 to today; -1 when line 2 holds no
// date. Once the game is won no run changes the file, so this counts the
// days since the winning run.
int DaysSinceGameDayDate();

// Day number plus one, dated today; sets and returns GameDay.
int16_t AdvanceGameDay();

// A new game: day 1, dated today, so the first maintenance run falls on the
// next calendar date. Says so on the local console.
void CreateGameDayFile();
