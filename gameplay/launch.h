// Launching fleets, and the travel time rule that the launch and the
// estimation share.
#pragma once

#include <cstdint>

#include "model/records.h"

// Whole days from one planet to another at the game's DistanceMul: at least 1.
int16_t TravelTime(const PlanetId& from, const PlanetId& to);

// Main menu L: ships from one of the player's planets towards any planet.
void LaunchShips();

// Main and preview menu T.
void EstimateTravel();
