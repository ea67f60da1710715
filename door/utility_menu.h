// The player's utility menu: ANSI and expert mode, colours, and the commands
// the game registers at start-up.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "door/colour_menu.h"
#include "door/door_session.h"
#include "door/menu.h"
#include "door/menu_text.h"

struct UtilityEntry {
  char Letter = 0;  // upper case
  void (*Routine)() = nullptr;
};

using UtilityCommand = MenuCommand<StoredColours>;

// Built at start-up by StartUtilityMenu; afterwards only the game's
// registrations add to it. Commands is the menu's table; the text and the
// letters are made from it.
struct UtilityMenuLists {
  std::vector<UtilityCommand> Commands;
  MenuText UtilityMenuText;
  MenuText ColourMenuText;
  std::vector<UtilityEntry> Entries;  // in registration order
  CharSet UtilityLetters;
  std::deque<std::string> EntryLines;  // the registered lines the table points at
  // What I shows: the game's instructions (ShowHelpText), once it set them.
  std::string InstructionsFile;
  std::string_view Instructions;
};

extern UtilityMenuLists UtilityMenus;

// The framework's utility-menu part: builds both menu texts, empties the
// game's entries and registers the clean-up that frees them.
void StartUtilityMenu();

// Adds a game command to the utility menu: its menu line and its letter.
// The generic letters (A, C, I, Q, X) and a letter registered before keep
// their own commands.
void RegisterUtilityEntry(std::string_view text, char letter, void (*routine)());

// The instructions the utility menu's I shows: the text file of that name in
// the game directory, else the built-in text. Until the game sets them, I
// says there are none.
void SetUtilityInstructions(std::string_view file_name, std::string_view built_in);

// The utility menu loop for the signed-on player, whose stored colours the
// colour configuration changes. A and X go through the ToggleAnsi and
// ToggleExpert hooks.
void RunUtilityMenu(StoredColours& colours);

// Flips AnsiOn or ExpertOn, stores it in the player's flag and says so; for
// the game's ToggleAnsi and ToggleExpert hooks.
void ToggleAnsiSetting(bool& stored);
void ToggleExpertSetting(bool& stored);
