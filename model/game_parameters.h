// GameParameters: the game section of the parameter file, read and validated
// once at start-up by ReadGameParameters; afterwards only read. GameDay: the
// number of the current game day, from the game-day file.
#pragma once

#include <cstdint>
#include <string>

struct GameParameters {
  int16_t NumPlan = 50;
  int16_t NumEmp = 20;
  int16_t MapSize = 20;
  int16_t MinPerDay = 30;
  int16_t DefenseWinPct = 50;
  int16_t DistanceMul = 7;
  int16_t PlanForWin = 50;
  int16_t MinPlague = 200;
  int16_t MaxPlague = 1000;
  int16_t PlagueDamage = 30;
  int16_t MinCure = 100;
  int16_t MaxCure = 200;
  int16_t DaysToPlague = 10;
  int16_t DaysToDelete = 15;
  bool SnoopInit = true;
  std::string RankOverride = " ";  // max 255
  std::string SysMsgFile = " ";    // max 255
};

// The largest game: the fixed sizes of the in-memory arrays.
inline constexpr int kMaxPlanets = 200;
inline constexpr int kMaxEmpires = 100;

extern GameParameters Parameters;  // written by ReadGameParameters
extern int16_t GameDay;            // written by ReadGameDay, AdvanceGameDay
