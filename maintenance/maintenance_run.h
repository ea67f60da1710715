// The maintenance run: advances the game by one day on the first call of a
// new calendar date, and says so; later calls that date, and every call once
// the game has a winner, change nothing.
#pragma once

#include <string>

#include "model/file_names.h"  // FinalBulletinName

enum class MaintenanceOutcome { DayProcessed, NotDue, GameOver, NewGame };

// What the sysop asked of the runs (dailyexec's options); -1: not asked.
struct MaintenanceOptions {
  // At each game day, the slots of empires dead for at least this many game
  // days are freed for newcomers (names blanked, totals 0, their mail and
  // results gone).
  int FreeDeadAfter = -1;
  // Once the game is won, the first run at least this many calendar days
  // after the winning day starts a new game as gameinit does, keeping the
  // final standings in a bulletin dated with the winning day.
  int NewGameAfter = -1;
  // The one-command door's run: the branches that change nothing say
  // nothing.
  bool Quiet = false;
};

// Runs the branch the game's state calls for, as one change to the game, on
// the records as they are then; the game is open.
MaintenanceOutcome RunDailyMaintenance(const MaintenanceOptions& options = {});
