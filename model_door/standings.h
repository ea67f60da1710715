// The standings table: every empire in play, in one of four orders, to the
// caller or into a text file (the standings bulletin).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/game_parameters.h"
#include "model/records.h"
#include "platform/text_file.h"

// Per empire (indexed by number, 1..NumEmp): the ships it had when the last
// game day ended. The game day sums every empire's planets into
// ShipsAvailable, which each launch since has lowered by the fleet's ships;
// those fleets are the orders whose DaysLeft still equals TravelDays, since
// the game day counts every fleet it carries over one day closer (and
// resolves the rest). Adding them back gives the game day's figure.
using ShipsByEmpire = std::array<int16_t, kMaxEmpires + 1>;
ShipsByEmpire DayStartShips(const std::vector<OrderRecord>& in_flight);
// DayStartShips of the orders file, read a few orders at a time: the day's
// bulletin is written with 100,000 fleets in flight too.
ShipsByEmpire DayStartShipsOfOrdersFile();

// The empires in play in the order of one of the four tables. Orders I, O
// and P walk the game day's sorted list; order S too, except that an empire
// that joined since the game day (which sorted its slot as a free one) takes
// its place by its ships among the others.
std::vector<int> StandingsPlaces(char order, const ShipsByEmpire& day_start_ships);

// order: 'I' empire number, 'O' owned planets, 'P' production, 'S' ships
// (the orders of EmpireOrder). Dead empires are marked "*", winners "$", the
// signed-on player's ">". To the caller a key hit ends the table early;
// output to a file is never interrupted. The ships shown are the game day's
// (DayStartShips of the orders file).
void ShowStandings(char order, bool to_file, TextWriter& file);

// What the table shows, for other renderings of it (the web page, with
// StandingsPlaces): the order's name in the title ("ID", "Owned Planets",
// "Productivity", "Ships at Day Start") and an empire's marker ('*' dead,
// '$' winner, ' ' otherwise).
const char* StandingsOrderName(char order);
char StandingsMarker(int empire);
