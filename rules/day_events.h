// What a game day does to each empire beyond the results of its fleets,
// for the events file: watched before the orders pass and before the planet
// update, told after the dead and the winners are known.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/data_base.h"
#include "model/records.h"

struct DayWatch {
  std::array<int16_t, kMaxEmpires + 1> owned_before{};  // planets held as the day began
  std::array<PlanetRecord, kMaxPlanets + 1> before_update;  // the planets after the fleets
};

// Before the orders pass.
void WatchDayStart(DayWatch& watch);
// After the orders pass, before DailyPlanetUpdate.
void WatchPlanetUpdate(DayWatch& watch);

// After RecordDeathsAndWinners: drops the events every empire has been told
// of (or that belong to a slot nobody holds now), then notes the day's:
// outbreaks, cures and the plague's toll on each planet, the plague and the
// losses of absence, the loss of an empire's last planet, and the day an
// empire died (for a dead empire without one: its DayDied when that is its
// own, else today).
void NoteDayEvents(const DayWatch& watch, std::vector<EmpireEvent>& events);

// The game day since which empire e has been dead; 0 when it is alive or
// not in play.
int16_t DeathDay(const std::vector<EmpireEvent>& events, int e);
