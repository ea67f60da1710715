// The race's history, kvhist.txt in the game directory: a text line per
// empire in play per game day, "<day> <empire> <planets owned> <ships>",
// appended by each game day. What the web page draws the race from, so it
// never needs the data bases of earlier days.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HistoryPoint {
  int16_t Day = 0;
  int16_t Empire = 0;
  int16_t Planets = 0;
  int16_t Ships = 0;
  bool operator==(const HistoryPoint&) const = default;
};

// One line, ended by CR LF.
std::string EncodeHistoryLine(const HistoryPoint& point);

// Every well-formed line of the text in file order (ended by CR LF or LF);
// a line that is not four numbers of 16 bits, the day and the empire
// positive, is skipped, as a sysop's edit or a cut-off last line may leave.
std::vector<HistoryPoint> DecodeHistory(std::string_view text);
