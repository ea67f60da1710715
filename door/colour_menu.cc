#include "door/colour_menu.h"

#include <string>

#include "door/door_session.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "door/utility_menu.h"

namespace {

struct ColourRoleEntry {
  char letter;
  ColourRole role;
  const char* change_label;  // in ChangeColour
  const char* table_label;   // in ShowColourValues
};

// In the order of the values table.
constexpr ColourRoleEntry kColourRoles[] = {
    {.letter = 'E', .role = kErrorColour, .change_label = "Error Color",
     .table_label = "    Error messages  "},
    {.letter = 'H', .role = kHighlightColour, .change_label = "HighLight Color",
     .table_label = "    Highlight text  "},
    {.letter = 'N', .role = kNormalColour, .change_label = "Normal Color",
     .table_label = "    Normal text     "},
    {.letter = 'S', .role = kSpecialColour, .change_label = "Special Color",
     .table_label = "    Special text    "},
    {.letter = 'U', .role = kInputColour, .change_label = "User Input Color",
     .table_label = "    User input      "},
};

constexpr const char* kColourMenuLines[] = {
    "  --<Color Configuration Menu>--",
    "    You may customize:",
    "E - <E>rror messages color",
    "H - <H>ighlight color",
    "I - <I>nstructions",
    "N - <N>ormal color",
    "S - <S>pecial items color",
    "Q - <Q>uit back to utility menu",
    "U - <U>ser input color",
    "R - <R>eset all colors to defaults",
    "V - <V>iew current color config",
};

constexpr std::string_view kColourMenuLetters = "EHINQRSUV";
constexpr int16_t kLowestColour = 1;
constexpr int16_t kHighestColour = 15;

const ColourRoleEntry* RoleForLetter(char letter) {
  for (const ColourRoleEntry& entry : kColourRoles) {
    if (entry.letter == letter) return &entry;
  }
  return nullptr;
}

void ResetColours(StoredColours& colours) {
  if (!PromptYesNo("Reset all colors to default values", false, DefaultsShown)) {
    PrintError("Aborted!");
    return;
  }
  Session.Colours = kDefaultColours;
  colours = kDefaultColours;
  ShowColourValues();
  SetForeground(kNormalColour);
  PrintLine("All colors reset back to default values.");
}

// Returns false when the player leaves the menu.
bool RunColourCommand(char letter, StoredColours& colours) {
  if (const ColourRoleEntry* entry = RoleForLetter(letter)) {
    ChangeColour(entry->change_label, colours[entry->role], kDefaultColours[entry->role]);
    Session.Colours[entry->role] = colours[entry->role];
    return true;
  }
  switch (letter) {
    case 'I':
      PrintLine("No instructions here either!");
      return true;
    case 'R':
      ResetColours(colours);
      return true;
    case 'V':
      ShowColourValues();
      return true;
    default:
      return letter != 'Q';
  }
}

}  // namespace

void BuildColourMenuText(MenuText& menu) {
  for (const char* line : kColourMenuLines) AddMenuLine(menu, line);
}

void RunColourMenu(StoredColours& colours) {
  CharSet saved = Session.CommandSet;
  InstallCommands(MakeCharSet(kColourMenuLetters), 'I');
  do {
    ShowMenuText(UtilityMenus.ColourMenuText);
    DrawStatusLine();
  } while (RunColourCommand(PromptCommand("Color Config Menu", 'I', DefaultsShown), colours));
  InstallCommands(saved, 'H');
}

void ChangeColour(std::string_view label, int16_t& field, int16_t default_colour) {
  const std::string name(label.substr(0, 20));
  // A stored number that is no colour of a role is offered as the default.
  int16_t current = field >= 0 && field <= kHighestColour ? field : default_colour;
  SetForeground(current);
  PrintLine("Current " + name + " is " + NumberText(current) + ".");
  PrintText(ColourText(kNormalColour) + "Only colors from 1 to 15 are allowed, 0 resets to: ");
  SetForeground(default_colour);
  PrintLine(NumberText(default_colour) + " (default " + name + ")");
  int16_t answer =
      PromptNumberBetween("New " + name, current, DefaultsShown, 0, kHighestColour);
  if (answer >= kLowestColour) {
    field = answer;
    SetForeground(answer);
    PrintLine("\r\n" + name + " now set to " + NumberText(answer) + ".");
  } else {
    field = default_colour;
    SetForeground(default_colour);
    PrintLine("\r\n" + name + " is returned to its default value of " +
              NumberText(default_colour) + ".");
  }
}

void ShowColourValues() {
  SetForeground(kNormalColour);
  PrintLine("\r\n Current color Values:");
  PrintText("  Current          Numeric ");
  PrintLine("  Default          Numeric ");
  PrintText("--Color Type-------Value---");
  PrintLine("--Color Type-------Value---");
  for (const ColourRoleEntry& entry : kColourRoles) {
    SetForeground(Session.Colours[entry.role]);
    PrintText(entry.table_label + NumberTextWidth(Session.Colours[entry.role], 2) + "     ");
    SetForeground(kDefaultColours[entry.role]);
    PrintLine(entry.table_label + NumberTextWidth(kDefaultColours[entry.role], 2));
  }
  SetForeground(kNormalColour);
  PrintLine("");
}
