#include "model/sorted_lists.h"

#include <utility>

#include "model/data_base.h"
#include "model/file_names.h"
#include "model/record_file.h"

namespace {

// Selection sort of one word of the empire list over entries 1..last,
// descending by the key of the empire the word names. Only a strictly
// greater key moves the choice, so equal keys keep the entry met first.
void SortEmpireWord(int16_t EmpireSortEntry::*word, int16_t EmpireRecord::*key, int last) {
  auto key_of = [&](int entry) { return Empires[EmpireOrder[entry].*word].*key; };
  for (int i = 1; i < last; ++i) {
    int m = i;
    for (int j = i + 1; j <= last; ++j) {
      if (key_of(j) > key_of(m)) m = j;
    }
    std::swap(EmpireOrder[i].*word, EmpireOrder[m].*word);
  }
}

// Every word of entry k is k, the reserved words too: the list of a game in
// which nobody plays, and where each sort starts.
void SetIdentityEmpireOrder(int count) {
  for (int k = 1; k <= count; ++k) {
    const auto n = static_cast<int16_t>(k);
    EmpireOrder[k] = EmpireSortEntry{n, n, n, n, n, n};
  }
}

}  // namespace

void BuildPlanetOrder() {
  SortPlanetOrder();
  SavePlanetOrder();
}

void SortPlanetOrder() {
  const int count = PlanetCount();
  for (int k = 1; k <= count; ++k) {
    PlanetOrder[k] = PlanetSortEntry{Planets[k].Id, Planets[k].X, Planets[k].Y};
  }
  for (int i = 1; i < count; ++i) {
    int m = i;
    for (int j = i + 1; j <= count; ++j) {
      const PlanetSortEntry& a = PlanetOrder[j];
      const PlanetSortEntry& b = PlanetOrder[m];
      if (a.Y < b.Y || (a.Y == b.Y && a.X < b.X)) m = j;
    }
    std::swap(PlanetOrder[i], PlanetOrder[m]);
  }
}

void SavePlanetOrder() { WriteRecordArray(FileNames.PlanetOrderFileName, PlanetOrder, PlanetCount()); }

void InitialiseEmpireOrder() {
  SetIdentityEmpireOrder(EmpireCount());
  WriteRecordArray(FileNames.EmpireOrderFileName, EmpireOrder, EmpireCount());
}

void BuildEmpireOrder() {
  const int count = EmpireCount();
  SetIdentityEmpireOrder(count);
  int last = count;
  while (last > 0 && Empires[last].SlotFree) --last;
  SortEmpireWord(&EmpireSortEntry::ByShips, &EmpireRecord::ShipsAvailable, last);
  SortEmpireWord(&EmpireSortEntry::ByProduction, &EmpireRecord::DailyProduction, last);
  SortEmpireWord(&EmpireSortEntry::ByPlanets, &EmpireRecord::PlanetsOwned, last);
  WriteRecordArray(FileNames.EmpireOrderFileName, EmpireOrder, count);
}
