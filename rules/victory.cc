/*
 * Recounts PlanetsOwned from the planet records and tests it against the winning number, so
 * CountPlanets has to run before RecordDeathsAndWinners, and FindWinner after both.
 */
#include "rules/victory.h"

#include "model/data_base.h"
#include "model/game_parameters.h"
#include "rules/record_limits.h"

void CountPlanets() {
  for (int k = 1; k <= EmpireCount(); ++k) Empires[k].PlanetsOwned = 0;
  for (int p = 1; p <= PlanetCount(); ++p) {
    const PlanetRecord& planet = Planets[p];
    if (!planet.Unowned && IsEmpireNumber(planet.Owner)) {
      ++Empires[planet.Owner].PlanetsOwned;
    }
  }
}

void RecordDeathsAndWinners() {
  for (int k = 1; k <= EmpireCount(); ++k) {
    EmpireRecord& empire = Empires[k];
    // A DayDied of -1 means not yet dated; later days keep the first date.
    if (empire.Dead && empire.DayDied == -1) empire.DayDied = GameDay;
    if (empire.PlanetsOwned >= Parameters.PlanForWin) empire.Winner = true;
  }
}

int16_t FindWinner() {
  int16_t winner = 0;
  for (int k = 1; k <= EmpireCount(); ++k) {
    if (Empires[k].Winner) winner = static_cast<int16_t>(k);
  }
  return winner;
}
