// The sysop's function keys (their codes are the console's kKeyF1...).
#pragma once

#include "platform/console.h"  // kKeyF1 ...

// F9: the local copy of the caller's screen on or off, said on the local
// screen, then the status area redrawn. Switching off wipes the local screen.
void ToggleSnoop();
