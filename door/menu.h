// The one recipe for a menu: a table of commands, each a letter, what it does
// and its line in the menu's text, and one loop that runs any such table.
// The letters the prompt accepts and the text it lists both come from the
// table, so a letter is spelled once.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "door/door_session.h"
#include "door/hooks.h"
#include "door/menu_text.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"

enum class MenuNext { Stay, Leave };

// The action of a row that runs a plain routine and stays in the menu.
inline MenuNext RunAndStay(void (*routine)()) {
  routine();
  return MenuNext::Stay;
}

// A row of a menu's table. A row without a letter is a line of text only (a
// heading or a blank); a command without a line is accepted but not listed.
// The action may carry what it needs (a routine registered at run time).
template <typename Context>
struct MenuCommand {
  char Letter = 0;  // upper case
  std::function<MenuNext(Context&)> Run = nullptr;
  const char* Line = nullptr;
};

// How the menu lists its text before each prompt (never in expert mode).
enum class MenuListing {
  Columns,   // two columns, a key hit stops the listing
  Lines,     // one line each
  Unlisted,  // the menu shows itself through its Show routine only
};

template <typename Context>
struct Menu {
  const char* Prompt = "";  // the command prompt's label
  char Default = 'H';       // what an empty answer means
  std::span<const MenuCommand<Context>> Commands;
  MenuListing Listing = MenuListing::Columns;
  // Shown before every prompt, expert mode or not (a record being edited).
  void (*Show)(Context&) = nullptr;
  // Leaving a menu puts the letters back with H as their default; a menu
  // whose commands run other menus and whose own default is not H installs
  // its letters again before every prompt.
  bool InstallEveryPrompt = false;
};

template <typename Context>
CharSet MenuLetters(std::span<const MenuCommand<Context>> commands) {
  CharSet letters;
  for (const MenuCommand<Context>& command : commands) {
    if (command.Letter != 0) letters.set(static_cast<unsigned char>(command.Letter));
  }
  return letters;
}

template <typename Context>
MenuText MenuTextOf(std::span<const MenuCommand<Context>> commands) {
  MenuText text;
  for (const MenuCommand<Context>& command : commands) {
    if (command.Line != nullptr) AddMenuLine(text, command.Line);
  }
  return text;
}

// Puts the caller's command letters back however the menu is left, their
// list rebuilt with H as its default.
class SavedCommandSet {
 public:
  SavedCommandSet() : letters_(Session.CommandSet) {}
  ~SavedCommandSet() { InstallCommands(letters_, 'H'); }
  SavedCommandSet(const SavedCommandSet&) = delete;
  SavedCommandSet& operator=(const SavedCommandSet&) = delete;

 private:
  CharSet letters_;
};

template <typename Context>
void ListMenu(const Menu<Context>& menu) {
  if (Session.ExpertOn) return;
  if (menu.Listing == MenuListing::Columns) {
    ShowMenuText(MenuTextOf(menu.Commands));
  } else if (menu.Listing == MenuListing::Lines) {
    for (const MenuCommand<Context>& command : menu.Commands) {
      if (command.Line != nullptr) PrintLine(command.Line);
    }
  }
}

// Runs the first row with the letter; a letter of two rows is the first's.
template <typename Context>
MenuNext RunMenuCommand(const Menu<Context>& menu, char letter, Context& context) {
  for (const MenuCommand<Context>& command : menu.Commands) {
    if (command.Letter != letter) continue;
    return command.Run ? command.Run(context) : MenuNext::Stay;
  }
  return MenuNext::Stay;
}

// Until a command leaves: the Show routine, the menu's text unless expert
// mode, the status line, one command letter and its action. The caller's
// letters are back on every way out, an exception's too.
template <typename Context>
void RunMenu(const Menu<Context>& menu, Context& context) {
  SavedCommandSet saved;
  const CharSet letters = MenuLetters(menu.Commands);
  InstallCommands(letters, menu.Default);
  for (;;) {
    if (Hooks.CatchUp) Hooks.CatchUp();
    if (menu.Show) menu.Show(context);
    ListMenu(menu);
    if (menu.InstallEveryPrompt) InstallCommands(letters, menu.Default);
    DrawStatusLine();
    const char letter = PromptCommand(menu.Prompt, menu.Default, DefaultsShown);
    if (Hooks.CatchUp) Hooks.CatchUp();
    if (RunMenuCommand(menu, letter, context) == MenuNext::Leave) return;
  }
}
