// How the game is changed: one way, for every program.
//
//   ChangeGame([&] { ...; return true; })        (model_door/game_directory.h)
//
// takes the game's lock exclusively (waiting briefly for another node's
// change; the waiting line only when that lasts more than a moment),
// completes a change that a program ended part-way had committed, reads from
// disk the records this program keeps in memory (the game day, the empire and
// planet data bases, the sorted lists when the program uses them; the
// signed-on player's own settings are kept), runs the action on those fresh
// records and commits what it wrote at one point, then releases the lock. The
// action checks that what the caller asked still makes sense on the records
// as they are now and returns false to refuse (nothing is written then); it
// never talks to the caller, so the lock is held only for the moment of the
// change. Between changes RefreshGame re-reads the same records under a
// shared lock when another program has committed since.
//
// Every writer of a game file (the data base saves, the sorted lists, an
// order or message appended, results appended or deleted, a rotation, the
// game-day file, the bulletin) calls RequireGameChange: a write outside a
// change is a fault of the program, which ends it before anything is written.
//
// This file is the low layer: the files a change writes are held back (read
// back by the same program as written) until GameChangeScope::Commit puts
// them all in place, the small changes through a redo log (korvane.wal), the
// others through a journal (korvane.jnl), in the game directory; whichever
// program takes the game next completes what a stopped one committed:
// killed or cut off at any moment, the game is as before the change or as
// after it, never half (platform/file_change.h says how).
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kGameChangeJournalName = "korvane.jnl";
// The redo log of the small changes (a launch, a message, a setting), in the
// game directory beside the journal (platform/change_log.h).
inline constexpr const char* kGameChangeLogName = "korvane.wal";

// The open change of ChangeGame. Changes do not nest; leaving the scope
// without Commit drops what the change wrote.
class GameChangeScope {
 public:
  GameChangeScope();
  ~GameChangeScope();
  GameChangeScope(const GameChangeScope&) = delete;
  GameChangeScope& operator=(const GameChangeScope&) = delete;
  void Commit();
  void Drop();
};

// Whether a change is open (its records read under the lock).
bool InsideGameChange();

// Ends the program with a report naming `writer` when no change is open.
void RequireGameChange(const char* writer);

// Run while the game is held exclusively, before a game file is read:
// finishes a change that a program ended by a crash, a kill or a power cut
// had committed but not put in place. With `temporaries_too` (at start-up,
// when every other program may have been cut off with it) it also replays
// the whole redo log and checkpoints it, and removes the temporary files of
// changes that never committed, in the game directory and beside the files
// a change writes elsewhere (the bulletin). True when a journal's change was
// finished (game files read before may have changed).
bool RecoverGameChange(const std::vector<std::string>& files_elsewhere, bool temporaries_too = true);
