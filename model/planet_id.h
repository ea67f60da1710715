// Planet identifiers: planet n is named by the letters (n - 1) div 26 and
// (n - 1) mod 26, counting A as 0: 1 is AA, 26 AZ, 27 BA, 200 HR.
#pragma once

#include <cstdint>

#include "model/records.h"

// The planet number of an identifier. Meaningful only for two capital
// letters; callers validate the identifier first.
int16_t PlanetIndex(const PlanetId& id);

// The identifier of planet n; "XX" when n is above NumPlan (or below 1).
PlanetId PlanetIdText(int n);
