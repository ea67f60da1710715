// The standings table: every empire in play, in one of four orders, to the
// caller or into a text file (the standings bulletin).
#pragma once

#include <vector>

#include "platform/text_file.h"

// order: 'I' empire number, 'O' owned planets, 'P' production, 'S' ships
// (the orders of EmpireOrder). Dead empires are marked "*", winners "$", the
// signed-on player's ">". To the caller a key hit ends the table early;
// output to a file is never interrupted.
void ShowStandings(char order, bool to_file, TextWriter& file);

// What the table shows, for other renderings of it (the web page): the
// order's name in the title ("ID", "Owned Planets", "Productivity", "Ships at
// Day Start"), the empires in play in the order's places, and an empire's
// marker ('*' dead, '$' winner, ' ' otherwise).
const char* StandingsOrderName(char order);
std::vector<int> StandingsEmpires(char order);
char StandingsMarker(int empire);
