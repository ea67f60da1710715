#include "door/menu_text.h"

#include "door/door_session.h"
#include "door/line_input.h"
#include "door/terminal_output.h"
#include "door/text_format.h"

namespace {

constexpr int kColumnWidth = 38;

// With ANSI: a leading letter in the special colour, the first <X> part in
// the highlight colour, the rest in the normal colour.
void PrintMenuLine(std::string_view line) {
  if (!Session.AnsiOn) {
    PrintText(line);
    return;
  }
  std::string_view rest = line;
  if (!rest.empty() && rest.front() != ' ') {
    PrintText(ColourText(kSpecialColour) + std::string(rest.substr(0, 1)));
    rest.remove_prefix(1);
  }
  PrintHighlighted(rest, '<', '>');
}

}  // namespace

void AddMenuLine(MenuText& menu, std::string_view text) {
  menu.Lines.emplace_back(text.substr(0, kMenuLineLength));
}

void ShowMenuText(const MenuText& menu) {
  if (Session.ExpertOn) return;
  PrintLine("");
  bool left = true;
  for (const std::string& line : menu.Lines) {
    PrintMenuLine(line);
    if (left) {
      PrintText(Spaces(kColumnWidth - static_cast<int>(line.size())));
    } else {
      PrintLine(" ");
    }
    left = !left;
    if (KeyHit()) break;
  }
  // A row left open in the left column is ended.
  if (!left) PrintLine(" ");
}

void FreeMenuText(MenuText& menu) { menu.Lines = {}; }
