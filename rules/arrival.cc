/*
 * Lands a fleet on the planet its order names. LandFleet checks the target, notes the state before
 * landing, then reinforces or attacks depending on whether fleet and planet have the same owner,
 * changing the planet in place; ResolveArrival appends the result. An order with a bad target
 * changes no planet and adds no result.
 */
#include "rules/arrival.h"

#include "model/data_base.h"
#include "model/game_parameters.h"
#include "model/planet_id.h"
#include "model/results_file.h"
#include "platform/random.h"
#include "rules/record_limits.h"

void Battle(int16_t& attackers, int16_t& defenders) {
  while (attackers > 0 && defenders > 0) {
    // RandomBelow(100) gives 0 to 99, so with DefenseWinPct at 60 the draws 0 to 59 cost the
    // attacker a ship and the other 40 cost the defender one.
    if (Parameters.DefenseWinPct > RandomBelow(100)) {
      --attackers;
    } else {
      --defenders;
    }
  }
}

namespace {

// The planet an order's target names, or 0. The identifier is checked by
// turning the number back into letters, so a damaged orders file cannot reach
// outside the planet array.
int TargetPlanet(const PlanetId& to) {
  if (to.size() != 2) return 0;
  const int t = PlanetIndex(to);
  if (t < 1 || t > PlanetCount() || PlanetIdText(t) != to) return 0;
  return t;
}

void Reinforce(PlanetRecord& planet, const OrderRecord& order, ResultRecord& result) {
  result.Outcome = kReinforced;
  planet.Ships = SaturatedSum(planet.Ships, order.FleetShips);
  planet.Plagued = order.Contaminated;
  result.ShipsAfter = planet.Ships;
}

void Attack(PlanetRecord& planet, const OrderRecord& order, ResultRecord& result) {
  int16_t attackers = order.FleetShips;
  // Battle lowers planet.Ships directly and stops when one side has none left. 5 ships against 0
  // win without a draw; 0 against 0 counts as the defence holding.
  Battle(attackers, planet.Ships);
  if (planet.Ships < attackers) {
    result.Outcome = kAttackerWon;
    result.ShipsAfter = attackers;
    planet.Ships = attackers;
    planet.Plagued = order.Contaminated;
    planet.Owner = order.FleetOwner;
    planet.Unowned = false;
  } else {
    result.Outcome = kDefenceHeld;
    result.ShipsAfter = planet.Ships;
  }
}

}  // namespace

std::optional<ResultRecord> LandFleet(const OrderRecord& order) {
  const int t = TargetPlanet(order.To);
  if (t == 0) return std::nullopt;
  PlanetRecord& planet = Planets[t];
  ResultRecord result;
  result.Day = GameDay;
  result.Planet = order.To;
  result.ArrivingShips = order.FleetShips;
  result.Contaminated = order.Contaminated;
  // Taken before the landing, which may overwrite the planet's ships and owner.
  result.DefendingShips = planet.Ships;
  result.Attacker = order.FleetOwner;
  result.Defender = planet.Owner;
  if (result.Attacker == result.Defender) {
    Reinforce(planet, order, result);
  } else {
    Attack(planet, order, result);
  }
  return result;
}

void ResolveArrival(const OrderRecord& order) {
  if (std::optional<ResultRecord> result = LandFleet(order)) AppendResult(*result);
}
