/*
 * Lets the user view and change the text colour of each role and put the defaults back. One table
 * ties a role to its letter and its two labels; the menu commands look a role up there by letter,
 * and the values table prints its rows in the same order. Two copies of the colours are kept in
 * step: the StoredColours handed to the menu, and Session.Colours, which the values table reads. A
 * change or reset must therefore write both.
 */
#include "door/colour_menu.h"

#include <string>
#include <string_view>

#include "door/door_session.h"
#include "door/help_texts.h"
#include "door/menu.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "door/utility_menu.h"

// KVCOLOR.TXT of the source tree, built in.
extern const std::string_view kColourHelpText;

namespace {

// The colour menu's instructions, which the sysop may replace.
constexpr const char* kColourHelpFileName = "KVCOLOR.TXT";

// A new role needs an entry here and its own command in kColourMenu, since the menu's letters are
// written out there separately.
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

// The colours a role may be set to; 0 is below this range on purpose and asks for the default.
constexpr int16_t kLowestColour = 1;
constexpr int16_t kHighestColour = 15;

// Matches capital letters exactly and gives nullptr for any letter not in the table.
const ColourRoleEntry* RoleForLetter(char letter) {
  for (const ColourRoleEntry& entry : kColourRoles) {
    if (entry.letter == letter) return &entry;
  }
  return nullptr;
}

// A refusal returns before either copy of the colours is touched.
void ResetColours(StoredColours& colours) {
  if (!PromptYesNo("Reset all colors to default values", false, DefaultsShown)) {
    PrintError("Aborted!");
    return;
  }
  // Both copies are set before the table is shown, so its Current and Default columns agree.
  Session.Colours = kDefaultColours;
  colours = kDefaultColours;
  ShowColourValues();
  SetForeground(kNormalColour);
  PrintLine("All colors reset back to default values.");
}

// The letter must be one in kColourRoles, because the entry is used without a null check; the menu
// passes only E, H, N, S and U.
MenuNext ChangeRoleColour(StoredColours& colours, char letter) {
  const ColourRoleEntry* entry = RoleForLetter(letter);
  ChangeColour(entry->change_label, colours[entry->role], kDefaultColours[entry->role]);
  // ChangeColour writes only the field it is given, so the running session's copy is brought up to
  // date here.
  Session.Colours[entry->role] = colours[entry->role];
  return MenuNext::Stay;
}

using ColourCommand = MenuCommand<StoredColours>;

const ColourCommand kColourMenu[] = {
    {.Line = "  --<Color Configuration Menu>--"},
    {.Line = "    You may customize:"},
    {.Letter = 'E', .Run = [](StoredColours& c) { return ChangeRoleColour(c, 'E'); },
     .Line = "E - <E>rror messages color"},
    {.Letter = 'H', .Run = [](StoredColours& c) { return ChangeRoleColour(c, 'H'); },
     .Line = "H - <H>ighlight color"},
    {.Letter = 'I',
     .Run = [](StoredColours&) {
       ShowHelpText(kColourHelpFileName, kColourHelpText);
       return MenuNext::Stay;
     },
     .Line = "I - <I>nstructions"},
    {.Letter = 'N', .Run = [](StoredColours& c) { return ChangeRoleColour(c, 'N'); },
     .Line = "N - <N>ormal color"},
    {.Letter = 'S', .Run = [](StoredColours& c) { return ChangeRoleColour(c, 'S'); },
     .Line = "S - <S>pecial items color"},
    {.Letter = 'Q', .Run = [](StoredColours&) { return MenuNext::Leave; },
     .Line = "Q - <Q>uit back to utility menu"},
    {.Letter = 'U', .Run = [](StoredColours& c) { return ChangeRoleColour(c, 'U'); },
     .Line = "U - <U>ser input color"},
    {.Letter = 'R',
     .Run = [](StoredColours& c) {
       ResetColours(c);
       return MenuNext::Stay;
     },
     .Line = "R - <R>eset all colors to defaults"},
    {.Letter = 'V',
     .Run = [](StoredColours&) {
       ShowColourValues();
       return MenuNext::Stay;
     },
     .Line = "V - <V>iew current color config"},
};

}  // namespace

// Built from the same table that RunColourMenu runs, so the text and the commands cannot drift
// apart.
void BuildColourMenuText(MenuText& menu) { menu = MenuTextOf<StoredColours>(kColourMenu); }

void RunColourMenu(StoredColours& colours) {
  const Menu<StoredColours> menu = {
      .Prompt = "Color Config Menu", .Default = 'I', .Commands = kColourMenu};
  RunMenu(menu, colours);
}

// Works on one field and knows nothing of the session's copy, which the caller must update. Each
// number is printed in the colour it stands for, as a sample.
void ChangeColour(std::string_view label, int16_t& field, int16_t default_colour) {
  const std::string name(label.substr(0, 20));
  // A stored number that is no colour of a role is offered as the default.
  int16_t current = field >= 0 && field <= kHighestColour ? field : default_colour;
  SetForeground(current);
  PrintLine("Current " + name + " is " + NumberText(current) + ".");
  PrintText(ColourText(kNormalColour) + "Only colors from 1 to 15 are allowed, 0 resets to: ");
  SetForeground(default_colour);
  PrintLine(NumberText(default_colour) + " (default " + name + ")");
  // The current colour is the prompt's default, and 0 is allowed besides the colours: an answer of
  // 12 stores 12, while 0 stores default_colour.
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
    // A 20-character label, 2 digits and 5 spaces make 27 columns, the width of the left-hand
    // headings, so the default half lines up beside it.
    PrintText(entry.table_label + NumberTextWidth(Session.Colours[entry.role], 2) + "     ");
    SetForeground(kDefaultColours[entry.role]);
    PrintLine(entry.table_label + NumberTextWidth(kDefaultColours[entry.role], 2));
  }
  SetForeground(kNormalColour);
  PrintLine("");
}
