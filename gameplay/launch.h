// Launching fleets and estimating travel times (rules/travel_time.h has the
// rule).
#pragma once

// Main menu L: ships from one of the player's planets towards any planet.
void LaunchShips();

// Main and preview menu T.
void EstimateTravel();
