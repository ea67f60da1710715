// A fleet's arrival at its target planet: reinforcement, or a battle fought
// ship by ship whose winner holds the planet.
#pragma once

#include <cstdint>
#include <optional>

#include "model/records.h"

// Fights until one side has no ships left, one exchange per draw of
// RandomBelow(100): the defence wins an exchange (the attackers lose a ship)
// when DefenseWinPct is greater than the draw, else the defenders lose one.
// Draws nothing when either side starts with 0 ships or fewer.
void Battle(int16_t& attackers, int16_t& defenders);

// Lands one arriving fleet on Planets: a fleet at its own empire's planet
// reinforces it, any other fights the planet's ships and holds the planet if
// it wipes them out. Returns the result to append, dated GameDay; nothing,
// and no change, for a target that names no planet of this game. Empire
// totals are left alone (the daily planet update recomputes them).
std::optional<ResultRecord> LandFleet(const OrderRecord& order);

// LandFleet, then appends its result to the open results file.
void ResolveArrival(const OrderRecord& order);
