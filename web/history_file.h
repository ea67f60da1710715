// The race's history file in the game directory (history_codec.h).
#pragma once

#include <vector>

#include "web/history_codec.h"

inline constexpr const char* kHistoryFileName = "kvhist.txt";

// The game day's lines: each empire in play with its planets owned and ships
// as the day leaves them. Part of the day's change when one is open, so the
// history holds a day exactly when the game does. Nothing when nobody plays.
void AppendDayToHistory();

// The lines of the file; none when there is no file yet.
std::vector<HistoryPoint> ReadHistory();
