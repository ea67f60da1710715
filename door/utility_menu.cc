/*
 * Keeps one table of menu commands and derives from it the menu's text and the set of its letters.
 * StartUtilityMenu fills the table with the generic commands, each registration appends a row and
 * rebuilds both derived forms, and RunUtilityMenu hands the table to the menu loop. All of it
 * lives in UtilityMenus, which StartUtilityMenu resets, so registrations and instructions must
 * come after that call.
 */
#include "door/utility_menu.h"

#include <cctype>

#include "door/help_texts.h"
#include "door/hooks.h"
#include "door/terminal_output.h"
#include "platform/program_exit.h"

UtilityMenuLists UtilityMenus;

namespace {

// A and X read their hook when the command runs, so a hook set after the table is built still
// takes effect.
const UtilityCommand kGenericCommands[] = {
    {.Line = "  --<Generic Utility Menu>--"},
    {.Line = "    Your choices are:"},
    {.Letter = 'A', .Run = [](StoredColours&) { return RunAndStay(Hooks.ToggleAnsi); },
     .Line = "A - Toggle <A>nsi graphics"},
    {.Letter = 'C',
     .Run = [](StoredColours& colours) {
       RunColourMenu(colours);
       return MenuNext::Stay;
     },
     .Line = "C - Customize the games <C>olors"},
    {.Letter = 'I',
     .Run = [](StoredColours&) {
       if (UtilityMenus.InstructionsFile.empty()) {
         PrintLine("No instructions!");
       } else {
         ShowHelpText(UtilityMenus.InstructionsFile, UtilityMenus.Instructions);
       }
       return MenuNext::Stay;
     },
     .Line = "I - <I>nstructions"},
    {.Letter = 'Q', .Run = [](StoredColours&) { return MenuNext::Leave; },
     .Line = "Q - <Q>uit back to the game"},
    {.Letter = 'X', .Run = [](StoredColours&) { return RunAndStay(Hooks.ToggleExpert); },
     .Line = "X - Toggle e<X>pert mode"},
};

// Three blank lines put the game's block on a new row of the left column.
const UtilityCommand kSpecificHeading[] = {
    {.Line = " "},
    {.Line = " "},
    {.Line = " "},
    {.Line = "  --<Specific Utility Menu>--"},
    {.Line = "    Your choices are:"},
};

// Must follow every change to Commands, or the text and the letters no longer match the table.
void RebuildFromTable() {
  UtilityMenus.UtilityMenuText = MenuTextOf<StoredColours>(UtilityMenus.Commands);
  UtilityMenus.UtilityLetters = MenuLetters<StoredColours>(UtilityMenus.Commands);
}

void FreeUtilityMenuTexts() {
  FreeMenuText(UtilityMenus.UtilityMenuText);
  FreeMenuText(UtilityMenus.ColourMenuText);
}

}  // namespace

void StartUtilityMenu() {
  UtilityMenus = UtilityMenuLists{};
  UtilityMenus.Commands.assign(std::begin(kGenericCommands), std::end(kGenericCommands));
  RebuildFromTable();
  BuildColourMenuText(UtilityMenus.ColourMenuText);
  RegisterCleanup(FreeUtilityMenuTexts);
}

void RegisterUtilityEntry(std::string_view text, char letter, void (*routine)()) {
  std::vector<UtilityCommand>& commands = UtilityMenus.Commands;
  // Entries is empty only before the first registration, so the heading goes in once; the test has
  // to precede the push_back below.
  if (UtilityMenus.Entries.empty()) {
    commands.insert(commands.end(), std::begin(kSpecificHeading), std::end(kSpecificHeading));
  }
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  UtilityMenus.Entries.push_back({.Letter = upper, .Routine = routine});
  // The table row keeps a bare pointer into this string. A deque leaves its elements in place when
  // it grows at the end; a vector could move them and leave earlier rows dangling.
  const std::string& line = UtilityMenus.EntryLines.emplace_back(text);
  commands.push_back({.Letter = upper,
                      .Run = [routine](StoredColours&) {
                        if (routine) routine();
                        return MenuNext::Stay;
                      },
                      .Line = line.c_str()});
  RebuildFromTable();
}

void SetUtilityInstructions(std::string_view file_name, std::string_view built_in) {
  UtilityMenus.InstructionsFile = file_name;
  // Only a view is kept, so the built-in text must outlive the menu; the file name is copied.
  UtilityMenus.Instructions = built_in;
}

void RunUtilityMenu(StoredColours& colours) {
  const Menu<StoredColours> menu = {
      .Prompt = "Utility Menu", .Default = 'I', .Commands = UtilityMenus.Commands};
  RunMenu(menu, colours);
}

void ToggleAnsiSetting(bool& stored) {
  Session.AnsiOn = !Session.AnsiOn;
  // Takes the session's new value rather than flipping the flag, so the two agree even if they
  // differed before.
  stored = Session.AnsiOn;
  PrintLine(Session.AnsiOn ? "ANSI mode ON!" : "ANSI mode OFF!");
}

void ToggleExpertSetting(bool& stored) {
  Session.ExpertOn = !Session.ExpertOn;
  stored = Session.ExpertOn;
  if (Session.ExpertOn) PrintLine("Expert mode ON!");
}
