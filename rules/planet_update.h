// The daily update of every planet after the fleets have arrived:
// production, plague outbreak and cure, plague damage, and the neglect and
// abandonment of the planets of players who stopped calling.
#pragma once

#include <cstdint>

// Ships a plagued planet of `ships` keeps after a day's damage:
// ships × (100 − PlagueDamage) / 100 in floating point, factor first, at most
// 30000, rounded half away from zero, at least 1.
int16_t PlagueSurvivors(int16_t ships);

// One pass over Empires and Planets for the new GameDay. Draws at most one
// random number per planet, in planet order, and only for a planet whose ships
// lie strictly between the outbreak or the cure thresholds. Recomputes every
// empire's ShipsAvailable and DailyProduction from the planets it keeps and
// clears Dead for each of those empires.
void DailyPlanetUpdate();
