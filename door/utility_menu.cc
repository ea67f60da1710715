#include "door/utility_menu.h"

#include <cctype>

#include "door/hooks.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "platform/program_exit.h"

UtilityMenuLists UtilityMenus;

namespace {

constexpr const char* kGenericLines[] = {
    "  --<Generic Utility Menu>--",
    "    Your choices are:",
    "A - Toggle <A>nsi graphics",
    "C - Customize the games <C>olors",
    "I - <I>nstructions",
    "Q - <Q>uit back to the game",
    "X - Toggle e<X>pert mode",
};

// Three blank lines put the game's block on a new row of the left column.
constexpr const char* kSpecificHeading[] = {
    " ", " ", " ", "  --<Specific Utility Menu>--", "    Your choices are:",
};

constexpr std::string_view kGenericLetters = "ACIQX";

void FreeUtilityMenuTexts() {
  FreeMenuText(UtilityMenus.UtilityMenuText);
  FreeMenuText(UtilityMenus.ColourMenuText);
}

void RunRegisteredEntry(char letter) {
  for (const UtilityEntry& entry : UtilityMenus.Entries) {
    if (entry.Letter == letter) {
      if (entry.Routine) entry.Routine();
      return;
    }
  }
}

// Returns false when the player leaves the menu.
bool RunUtilityCommand(char letter, StoredColours& colours) {
  switch (letter) {
    case 'A':
      Hooks.ToggleAnsi();
      return true;
    case 'C':
      RunColourMenu(colours);
      return true;
    case 'I':
      PrintLine("No instructions!");
      return true;
    case 'Q':
      return false;
    case 'X':
      Hooks.ToggleExpert();
      return true;
    default:
      RunRegisteredEntry(letter);
      return true;
  }
}

}  // namespace

void StartUtilityMenu() {
  UtilityMenus = UtilityMenuLists{};
  for (const char* line : kGenericLines) AddMenuLine(UtilityMenus.UtilityMenuText, line);
  BuildColourMenuText(UtilityMenus.ColourMenuText);
  UtilityMenus.UtilityLetters = MakeCharSet(kGenericLetters);
  RegisterCleanup(FreeUtilityMenuTexts);
}

void RegisterUtilityEntry(std::string_view text, char letter, void (*routine)()) {
  if (UtilityMenus.Entries.empty()) {
    for (const char* line : kSpecificHeading) AddMenuLine(UtilityMenus.UtilityMenuText, line);
  }
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  UtilityMenus.Entries.push_back({.Letter = upper, .Routine = routine});
  AddMenuLine(UtilityMenus.UtilityMenuText, text);
  UtilityMenus.UtilityLetters.set(static_cast<unsigned char>(upper));
}

void RunUtilityMenu(StoredColours& colours) {
  CharSet saved = Session.CommandSet;
  InstallCommands(UtilityMenus.UtilityLetters, 'I');
  do {
    ShowMenuText(UtilityMenus.UtilityMenuText);
    DrawStatusLine();
  } while (RunUtilityCommand(PromptCommand("Utility Menu", 'I', DefaultsShown), colours));
  InstallCommands(saved, 'H');
}

void ToggleAnsiSetting(bool& stored) {
  Session.AnsiOn = !Session.AnsiOn;
  stored = Session.AnsiOn;
  PrintLine(Session.AnsiOn ? "ANSI mode ON!" : "ANSI mode OFF!");
}

void ToggleExpertSetting(bool& stored) {
  Session.ExpertOn = !Session.ExpertOn;
  stored = Session.ExpertOn;
  if (Session.ExpertOn) PrintLine("Expert mode ON!");
}
