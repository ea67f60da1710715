// Planets owned, dead empires and the winner, decided after the daily planet
// update.
#pragma once

#include <cstdint>

// PlanetsOwned of every empire, counted from the owned planets.
void CountPlanets();

// Dates every empire still marked Dead that has no DayDied yet with GameDay,
// and sets Winner for every empire holding at least PlanForWin planets.
void RecordDeathsAndWinners();

// The highest-numbered empire whose Winner is set, or 0.
int16_t FindWinner();
