// A small game for the caller tests, laid out record by record so that every
// value a dialogue may change is known before the call: planet 1 holds 40
// ships, empire 1 is "Old Name" with expert mode off.
#pragma once

#include <string>

#include "model/records.h"
#include "tests/callers/caller_line.h"
#include "tests/harness/scratch_files.h"

inline constexpr int kStartingShips = 40;
inline constexpr const char* kStartingName = "Old Name";

// The built test door.
std::string DialogueDoorPath();

// Within the last minutes before midnight by the real clock, when a call
// would meet its time limit: the tests on the real clock skip then.
bool NearMidnight();
inline constexpr const char* kNearMidnight =
    "too close to midnight for a call on the real clock (the faked-clock tests cover the time limit)";

struct CallerGame {
  ScratchDirectory dir;

  // Game files and the call's files for a caller with seconds_left, reached
  // through the line's port and comm routines.
  explicit CallerGame(const CallerLine& line, int seconds_left = 3600);

  EmpireRecord SavedEmpire(int n) const;  // from korvae.dat
  PlanetRecord SavedPlanet(int n) const;  // from korvap.dat
};
