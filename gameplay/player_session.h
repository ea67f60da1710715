// PlayerSession: what the player program keeps for the whole call. The
// signed-on player's empire number is the game model's CurrentEmpire
// (model/data_base.h), which the framework's hooks read.
#pragma once

#include <cstdint>
#include <string>

#include "model/records.h"

struct PlayerSession {
  std::string PlayerEmpireName;  // max 40
  bool NewPlayer = true;         // no empire in play carries the caller's name
  bool Leaving = false;          // leaves without playing
  PlanetId LastFrom = "AA";      // default of the "from" and "start" prompts
  PlanetId LastTo = "AA";        // default of the "to" and "end" prompts
  int16_t LastQuantity = 1;      // default of the launch quantity
  int16_t HomePlanet = 0;        // the planet a newcomer's join gave him
};

extern PlayerSession Player;

// The empire record of the signed-on player (CurrentEmpire 1..NumEmp).
EmpireRecord& PlayerEmpire();

// An empty line, then "Returning to <BBS> system".
void SayReturning();

// What the session keeps of its own (the player's settings and day last on,
// game_directory.h) written onto the empire records as they are now.
void SaveOwnRecord();
