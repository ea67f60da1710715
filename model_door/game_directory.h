// The game directory as every program reaches it: opened at start-up,
// changed only through ChangeGame, and read again between changes when
// another node has changed it. The lock is held only for the moment of a
// change or a read (game_change.h says how a change goes).
#pragma once

#include <functional>

// Seconds a program waits for another node's change before giving up.
inline constexpr int kGameLockWaitSeconds = 5;

// What this program keeps of the game in memory, read at every change and
// refresh: always the game day and the empire and planet data bases, and the
// two sorted lists when it shows standings and maps.
struct GameReads {
  bool SortedLists = false;
};

// Start-up: holds the game for a moment, completes what an earlier program
// left unfinished, reads the records and lets go. When the game stays busy
// (another program holds it for seconds): says so, to the caller as well
// when one is connected, changes nothing and ends the program with exit
// code 0.
void OpenGame(const GameReads& reads, bool caller_connected);

// The one way to change the game (game_change.h): the action runs on the
// records as they are on disk now, under the lock, and returns false to
// refuse. True when the change was committed. A program that opened no game
// (gameinit, creating one) reads nothing first.
bool ChangeGame(const std::function<bool()>& action);

// Between changes: when another program has committed since this one last
// read the game (a cheap look at the files), the records are read again
// under a shared lock, so that no half of a change is seen.
struct GameRefresh {
  bool Reread = false;
  // Another program's game day has begun since the last refresh (read by
  // it or by a change of this program's meanwhile).
  bool NewDay = false;
};
GameRefresh RefreshGame();

// While set, the signed-on player's own fields (settings, colours, the
// widths, the day last on) keep this program's values through every re-read
// and are written with every change, as long as the slot is still his.
void KeepPlayersOwnFields(bool keep);

// The abnormal exit: a change it came into (a caller gone while a change was
// open) is dropped as if never begun and the game let go; from here on a
// wait for the game is told on the local console only.
void PrepareAbnormalExit();
