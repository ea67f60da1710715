// The sysop's two-line status area at the foot of the local screen.
#pragma once

#include <string>
#include <string_view>

struct StatusLines {
  std::string First;   // the keys' legend and the caller's name
  std::string Second;  // the game, the start time, the time now and the line
};

// The status area's two lines for the time now ("hh:mm:ss"), from Session
// and Settings; in the PC character set.
StatusLines StatusLineTexts(std::string_view now);
