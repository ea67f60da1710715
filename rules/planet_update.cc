#include "rules/planet_update.h"

#include <climits>
#include <cmath>

#include "model/data_base.h"
#include "model/game_parameters.h"
#include "platform/random.h"
#include "rules/record_limits.h"

namespace {

// Empires in play start from zero. So does a free slot that still owns
// planets (the sysop freed it): summing onto its kept totals day after day
// would make them grow without end and rank it above the players.
void ResetEmpireTotals() {
  for (int k = 1; k <= EmpireCount(); ++k) {
    if (!Empires[k].SlotFree) Empires[k].ShipsAvailable = Empires[k].DailyProduction = 0;
  }
  for (int p = 1; p <= PlanetCount(); ++p) {
    const PlanetRecord& planet = Planets[p];
    if (!planet.Unowned && IsEmpireNumber(planet.Owner)) {
      Empires[planet.Owner].ShipsAvailable = Empires[planet.Owner].DailyProduction = 0;
    }
  }
}

// Outbreak or cure on a planet's ships after production.
void DecidePlague(PlanetRecord& planet) {
  const int s = planet.Ships;
  const GameParameters& g = Parameters;
  if (!planet.Plagued) {
    if (s > g.MaxPlague) {
      planet.Plagued = true;
    } else if (s > g.MinPlague) {
      planet.Plagued = s - g.MinPlague > RandomBelow(g.MaxPlague - g.MinPlague);
    }
  } else {
    if (s < g.MinCure) {
      planet.Plagued = false;
    } else if (s < g.MaxCure) {
      planet.Plagued = RandomBelow(g.MaxCure - g.MinCure) < s - g.MinCure;
    }
  }
}

void Abandon(PlanetRecord& planet) {
  planet.Name = std::string(40, ' ');
  planet.Owner = 0;
  planet.Reserved54 = -1;
  planet.Unowned = true;
  planet.Unnamed = true;
  planet.Plagued = false;
  planet.Ships = planet.Production;
}

void UpdateOwnedPlanet(PlanetRecord& planet) {
  const int o = planet.Owner;
  planet.Ships = SaturatedSum(planet.Ships, planet.Production);
  DecidePlague(planet);
  // An owner number naming no empire (a sysop's edit) is nobody who calls.
  const int lastDayOn = IsEmpireNumber(o) ? Empires[o].LastDayOn : INT_MIN;
  if (lastDayOn < GameDay - Parameters.DaysToPlague) planet.Plagued = true;
  if (planet.Plagued) planet.Ships = PlagueSurvivors(planet.Ships);
  if (lastDayOn < GameDay - Parameters.DaysToDelete) {
    Abandon(planet);
    return;
  }
  EmpireRecord& owner = Empires[o];
  owner.ShipsAvailable = SaturatedSum(owner.ShipsAvailable, planet.Ships);
  owner.DailyProduction = SaturatedSum(owner.DailyProduction, planet.Production);
  owner.Dead = false;
}

}  // namespace

int16_t PlagueSurvivors(int16_t ships) {
  double x = (100 - Parameters.PlagueDamage) / 100.0 * ships;
  if (x > 30000) x = 30000;
  const double kept = std::round(x);
  return kept < 1 ? 1 : static_cast<int16_t>(kept);
}

void DailyPlanetUpdate() {
  ResetEmpireTotals();
  for (int p = 1; p <= PlanetCount(); ++p) {
    PlanetRecord& planet = Planets[p];
    if (planet.Unowned) {
      planet.Ships = planet.Production;
    } else {
      UpdateOwnedPlanet(planet);
    }
  }
}
