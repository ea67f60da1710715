// The planet and empire sorted lists, built from the arrays by selection
// sort and written whole to their files.
#pragma once

// The planets by row, then column, both ascending (gameinit, once).
void BuildPlanetOrder();
// Its two halves: the sort in memory, and the list written to its file
// (sysedit, after the sysop moved planets).
void SortPlanetOrder();
void SavePlanetOrder();

// The list of a new game, in which nobody plays: every word of entry k is k
// (gameinit, once).
void InitialiseEmpireOrder();

// For each position k: empire k, and the empires by ships, by production and
// by planets, each descending, over the empires up to the last one in play;
// among equal keys the one met first comes first (dailyexec, daily).
void BuildEmpireOrder();
