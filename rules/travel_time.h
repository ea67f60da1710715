// The travel time rule that the launch and the estimation share.
#pragma once

#include <cstdint>

#include "model/records.h"

// Whole days from one planet to another at the game's DistanceMul: the
// distance over DistanceMul plus 0.69, truncated, and at least 1.
int16_t TravelTime(const PlanetId& from, const PlanetId& to);
