// The in-memory data base: the empires, the planets and the two sorted lists,
// loaded whole at start and written back whole. The arrays are indexed from 1
// (index 0 is never used: empire 0 stands for nobody) and sized for the
// largest game; entries above NumEmp or NumPlan are unused.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/game_parameters.h"
#include "model/records.h"

// Filled by the loads (and by gameinit, which creates them); changed in memory by the programs;
// written back by SaveEmpires, SavePlanets, BuildEmpireOrder, BuildPlanetOrder.
extern std::array<EmpireRecord, kMaxEmpires + 1> Empires;
extern std::array<PlanetRecord, kMaxPlanets + 1> Planets;
extern std::array<PlanetSortEntry, kMaxPlanets + 1> PlanetOrder;
extern std::array<EmpireSortEntry, kMaxEmpires + 1> EmpireOrder;

// Whether the empire and planet arrays hold the game: set by their loads, and
// by gameinit once it has filled them. A save of an array that holds no game
// writes nothing, so a program that ends before its loads (a caller who hangs
// up while the game is busy) leaves the data bases as they were.
struct DataBaseState {
  bool EmpiresLoaded = false;
  bool PlanetsLoaded = false;
};
extern DataBaseState DataBase;

// The signed-on player's empire, 0 when nobody is signed on. Only the
// player's program sets it, when a caller signs on; the other programs leave
// it at 0 (sysedit sets it so for its own session).
extern int16_t CurrentEmpire;

// NumEmp and NumPlan, held within the arrays' sizes.
int EmpireCount();
int PlanetCount();

// Each load reads its whole file into its array. A file that does not hold
// exactly NumEmp (empire files) or NumPlan (planet files) records ends the
// program with exit code 0 after two lines on the local console, before
// anything is changed; a missing or unreadable file is a fatal file error.
void LoadEmpires();
void LoadPlanets();
void LoadPlanetOrder();
void LoadEmpireOrder();

// Each save writes records 1 to N as the whole file, put in place by rename,
// so an interrupted save leaves the previous data base intact. An array that
// was never loaded is not written; the result says whether the file was.
bool SaveEmpires();
bool SavePlanets();

// The Name of empire n; empty for a number outside 1..NumEmp.
std::string EmpireName(int n);
std::string CurrentEmpireName();
// An empire is in play when a player holds its slot.
bool EmpireInPlay(int n);
