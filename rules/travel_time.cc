/*
 * Turns the straight-line distance between two planets into whole days of travel.
 */
#include "rules/travel_time.h"

#include <cmath>

#include "model/data_base.h"
#include "model/game_parameters.h"
#include "model/planet_id.h"

int16_t TravelTime(const PlanetId& from, const PlanetId& to) {
  const PlanetRecord& a = Planets[PlanetIndex(from)];
  const PlanetRecord& b = Planets[PlanetIndex(to)];
  // In 64 bits the squares are exact for any coordinates of 16 bits.
  const int64_t dx = int64_t{a.X} - b.X;
  const int64_t dy = int64_t{a.Y} - b.Y;
  const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  // With a DistanceMul of 2, a distance of 5 gives 2.5 + 0.69 = 3.19, so 3 days.
  const double days = distance / Parameters.DistanceMul + 0.69;
  if (days < 1) return 1;
  // The limit is checked before the cast, because converting a double too large for the type is
  // undefined.
  return days >= INT16_MAX ? INT16_MAX : static_cast<int16_t>(days);
}
