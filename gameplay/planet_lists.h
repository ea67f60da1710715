// The long and the brief list of the player's own planets.
#pragma once

// Some planet's Owner is CurrentEmpire.
bool OwnsAnyPlanet();
// The number of the lowest-numbered planet the player owns; 0 for none.
int LowestOwnedPlanet();

// Main menu P and B.
void ListPlanets();
void BriefListPlanets();
