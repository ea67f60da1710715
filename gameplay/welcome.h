// The log-in: a known player is recognised by his name; a newcomer previews
// the game and may join it with an empire and a home planet.
#pragma once

#include <cstdint>
#include <string>

// Sets CurrentEmpire and the session's PlayerEmpireName, NewPlayer and
// Leaving; a newcomer who joins gets his empire slot here.
void WelcomeCaller();

// The preview loop for a caller without an empire; may_join lets P join.
void PreviewMenu(bool may_join);

// The newly joined empire's home planet (taken by the join): named by the
// player, and shown.
void PlaceHomePlanet(int16_t empire);

// Asks the player for the planet's name and names it, as one change, while
// it is still his and unnamed; false when it no longer is.
bool NameHomePlanet(int planet, std::string& name);

// A join whose call ended at the home planet's name left it unnamed: its
// owner names it at his next call.
void NameHomePlanetLeftUnnamed();
