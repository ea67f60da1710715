// The game's records as the programs hold them in memory. Their byte layouts
// in the data files, with offsets and sizes, are in record_layouts.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/colour_role.h"

// Two capital letters naming a planet: planet 1 is AA, 27 is BA.
using PlanetId = std::string;  // max 2

// Text colours by role (ColourRole, platform/colour_role.h) are stored in the
// record in the order of that enumeration.

struct EmpireRecord {
  int16_t EmpireNumber = 0;
  std::string Name;        // max 40
  std::string PlayerName;  // max 40
  int16_t LastDayOn = -1;
  int16_t DayJoined = -1;
  int16_t DayDied = -1;
  bool SlotFree = true;
  bool Dead = false;
  bool Winner = false;
  bool ExpertMode = false;
  bool AnsiMode = false;
  std::array<int16_t, 5> Colours{12, 14, 7, 11, 15};
  int16_t PlanetsOwned = 0;
  int16_t DailyProduction = 0;
  int16_t ShipsAvailable = 0;
  int16_t ViewWidth = -1;
  int16_t MapWidth = -1;
  int16_t Reserved185 = -1;
};

struct PlanetRecord {
  PlanetId Id;
  int16_t X = 0;
  int16_t Y = 0;
  std::string Name;  // max 40
  int16_t Owner = 0;
  int16_t Production = 0;
  int16_t Ships = 0;
  int16_t Reserved54 = -1;
  bool Unowned = true;
  bool Unnamed = true;
  bool Plagued = false;
};

struct PlanetSortEntry {
  PlanetId Id;
  int16_t X = 0;
  int16_t Y = 0;
};

// Entry k: the empire at position k in each of the four orders.
struct EmpireSortEntry {
  int16_t ByNumber = 0;
  int16_t ByShips = 0;
  int16_t ByProduction = 0;
  int16_t ByPlanets = 0;
  int16_t Reserved8 = 0;
  int16_t Reserved10 = 0;
};

struct OrderRecord {
  int16_t Sequence = 0;
  int16_t FleetOwner = 0;
  PlanetId From;
  PlanetId To;
  int16_t FleetShips = 0;
  int16_t DaysLeft = 0;
  int16_t TravelDays = 0;
  bool Contaminated = false;
};

// Outcome of an arrival.
enum : uint8_t { kAttackerWon = 0, kDefenceHeld = 1, kReinforced = 4 };

struct ResultRecord {
  int16_t Attacker = 0;  // negated once that empire has deleted the result
  int16_t Defender = 0;  // likewise; 0 for an unowned planet
  PlanetId Planet;
  int16_t ArrivingShips = 0;
  bool Contaminated = false;
  uint8_t Outcome = kAttackerWon;
  int16_t DefendingShips = 0;
  int16_t ShipsAfter = 0;
  int16_t Day = 0;
};

// What a game day did to an empire that its results do not tell, kept in a
// file of this system's own (the events file) until the player has called
// since. Events of one kind on one planet are one record: the latest day,
// and for the plague's toll the sum of the ships.
enum : uint8_t {
  kPlagueBroke = 1,     // the plague broke out on Planet
  kPlagueLeft = 2,      // the plague left Planet
  kPlagueTook = 3,      // the plague took Count ships on Planet
  kAbsencePlague = 4,   // absence gave every planet the plague; Count planets
  kAbsenceLost = 5,     // Planet lost for absence, after Count days away
  kLastPlanetLost = 6,  // the empire's last planet was lost
  kEmpireDied = 7,      // the empire died (kept while it is dead)
};

struct EmpireEvent {
  int16_t Empire = 0;
  int16_t Day = 0;
  uint8_t Kind = 0;
  PlanetId Planet;  // empty for the empire's own events
  int16_t Count = 0;
};

// One line of one message in the message file.
struct MessageRecord {
  int16_t Sender = 0;
  int16_t Receiver = 0;
  int16_t Day = 0;
  bool FirstLine = false;
  bool LastLine = false;
  bool Deleted = false;
  std::string Text;  // max 75
  // Never read, but carried through a decode and encode unchanged so that a
  // rewritten line keeps its bytes.
  std::array<uint8_t, 6> Reserved6{};
  std::array<uint8_t, 17> Reserved91{};
};
