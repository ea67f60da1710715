// The game's built-in help, and the credits shown at log-in.
#pragma once

// Main and preview menu H, in two pages.
void ShowHelp();

// The BBS's banner, then the credits file KVCRED.TXT of the game directory.
void ShowCredits();
