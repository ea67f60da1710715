// PlayerSession: what the player program keeps for the whole call. The
// signed-on player's empire number is the game model's CurrentEmpire
// (model/data_base.h), which the framework's hooks read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/records.h"

struct PlayerSession {
  std::string PlayerEmpireName;  // max 40
  bool NewPlayer = true;         // no empire in play carries the caller's name
  bool Leaving = false;          // leaves without playing
  PlanetId LastFrom = "AA";      // default of the "from" and "start" prompts
  PlanetId LastTo = "AA";        // default of the "to" and "end" prompts
  int16_t LastQuantity = 1;      // default of the launch quantity
};

extern PlayerSession Player;

// The empire record of the signed-on player (CurrentEmpire 1..NumEmp).
EmpireRecord& PlayerEmpire();

// An empty line, then "Returning to <BBS> system".
void SayReturning();

// The session's data bases written as one change to the game, with whatever
// else the change holds written first (a launch's order).
void SaveDataBases(const std::function<void()>& also = {});
