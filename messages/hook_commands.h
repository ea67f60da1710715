// The commands every menu of the message system shares: the utility menu and
// the two toggles, reached through the game's hooks.
#pragma once

#include "door/hooks.h"
#include "door/menu.h"

template <typename Context>
MenuNext UtilityMenuCommand(Context&) {
  Hooks.UtilityMenu();
  return MenuNext::Stay;
}

template <typename Context>
MenuNext ToggleExpertCommand(Context&) {
  Hooks.ToggleExpert();
  return MenuNext::Stay;
}

template <typename Context>
MenuNext ToggleAnsiCommand(Context&) {
  Hooks.ToggleAnsi();
  return MenuNext::Stay;
}

// A command that runs a routine of no arguments and stays in the menu.
template <typename Context, void (*Action)()>
MenuNext ActionCommand(Context&) {
  Action();
  return MenuNext::Stay;
}
