// Every program that reads or writes a game's files holds the game directory
// for its whole run, so two nodes of a BBS never work on one game at once.
#pragma once

// Seconds a program waits for another node to finish before giving up.
inline constexpr int kGameLockWaitSeconds = 5;

// Takes the game directory's lock, waiting a few seconds for another node.
// When it stays busy: says so, to the caller as well when one is connected,
// changes nothing and ends the program with exit code 0. Once held, a game
// change an earlier program left unfinished is completed (game_change.h).
void HoldGameDirectory(bool caller_connected = false);
