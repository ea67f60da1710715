// The log-in: a known player is recognised by his name; a newcomer previews
// the game and may join it with an empire and a home planet.
#pragma once

#include <cstdint>

// Sets CurrentEmpire and the session's PlayerEmpireName, NewPlayer and
// Leaving; a newcomer who joins gets his empire slot here.
void WelcomeCaller();

// The preview loop for a caller without an empire; may_join lets P join.
void PreviewMenu(bool may_join);

// The newly joined empire's home planet: found, set up, named by the player.
void PlaceHomePlanet(int16_t empire);
