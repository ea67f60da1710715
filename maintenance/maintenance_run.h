// The maintenance run: advances the game by one day on the first call of a
// new calendar date, and says so; later calls that date, and every call once
// the game has a winner, change nothing.
#pragma once

enum class MaintenanceOutcome { DayProcessed, NotDue, GameOver };

// Runs the branch the game's state calls for; the data bases are loaded.
MaintenanceOutcome RunDailyMaintenance();
