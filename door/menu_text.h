// Menu texts: the lines of a menu, built once at start-up and listed before
// the menu's command prompt in two columns, the command letters coloured.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kMenuLineLength = 36;

struct MenuText {
  std::vector<std::string> Lines;  // each at most kMenuLineLength characters
};

// Appends text, cut to kMenuLineLength characters, as the last line.
void AddMenuLine(MenuText& menu, std::string_view text);

// Lists the menu in two columns, left first, unless in expert mode; a key hit
// (consumed) stops the listing after the current line.
void ShowMenuText(const MenuText& menu);

void FreeMenuText(MenuText& menu);
