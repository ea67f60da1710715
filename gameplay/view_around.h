// A square window of the map centred on a planet, the player's own planets
// picked out.
#pragma once

// Main and preview menu V.
void ViewAroundPlanet();
