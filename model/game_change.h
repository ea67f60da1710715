// A change to the game that spans several files (a game day, a launch, the
// save at the end of a session) becomes visible at one point: killed at any
// moment, the game is as before the change or as after it, never half.
//
// Every game file written between the two calls (a data base or sorted list
// saved, an order or message appended, results appended or deleted, a
// rotation of the orders, results or message files, the game-day file, the
// bulletin) is held back, and the reads in between see what the change wrote.
// CommitGameChange puts them all in place through a journal in the game
// directory (korvane.jnl) that the next program to take the game directory
// completes. Outside a change every write is a change of its own.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kGameChangeJournalName = "korvane.jnl";

// Changes do not nest.
void BeginGameChange();
void CommitGameChange();
bool GameChangeOpen();

// Run by every program as soon as it holds the game directory, before it
// reads a game file: finishes a change that a program ended by a crash, a
// kill or a power cut had committed but not put in place, and removes the
// temporary files of changes that never committed, in the game directory
// and beside the files a change writes elsewhere (the bulletin). True when a
// change was finished (game files read before may have changed).
bool RecoverGameChange(const std::vector<std::string>& files_elsewhere);
