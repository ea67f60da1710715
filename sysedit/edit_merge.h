// The sysop's edits saved onto the game as it is now: players play on while
// the sysop edits, so the save writes only the fields the sysop changed, and
// every other field keeps what other nodes wrote since the editor loaded it.
#pragma once

#include <array>

#include "model/game_parameters.h"
#include "model/records.h"

struct EditedGame {
  std::array<EmpireRecord, kMaxEmpires + 1> Empires;
  std::array<PlanetRecord, kMaxPlanets + 1> Planets;
};

// The in-memory data bases as they are now.
EditedGame CopyOfGame();

// Into the in-memory data bases (read fresh): each field where `edited`
// differs from `loaded` takes the edited value.
void ApplyEdits(const EditedGame& loaded, const EditedGame& edited);
