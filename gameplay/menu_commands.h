// What the main and the preview menu's tables share.
#pragma once

#include "door/menu.h"

// A table row's action for a command that leaves the player in the menu.
template <typename Context, void (*Command)()>
MenuNext StayAfter(Context&) {
  return RunAndStay(Command);
}

// The full map to the caller, after the capture question.
void ShowMapToCaller();
