// The files of a new game: free empire slots, empty orders, results, message
// and standings files, planets scattered over the map, the sorted lists.
#pragma once

#include <cstdint>
#include <string>

// A uniform random column or row, 1 to MapSize.
int16_t RandomCoordinate();

// Creates the file or empties it, and says so under the name as given.
void CreateEmptyFile(const std::string& name);

// Writes every file of a new game but the game-day file, reporting each.
void CreateGalaxy();
