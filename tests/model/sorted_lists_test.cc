#include "model/sorted_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_directory.h"
#include "model/data_base.h"
#include "model/record_file.h"

namespace {

class SortedListsTest : public DataBaseDirectoryTest {
 protected:
  // Empire k with the given keys; in play unless free.
  static void SetEmpire(int k, bool free, int ships, int production, int planets) {
    Empires[k].EmpireNumber = static_cast<int16_t>(k);
    Empires[k].SlotFree = free;
    Empires[k].ShipsAvailable = static_cast<int16_t>(ships);
    Empires[k].DailyProduction = static_cast<int16_t>(production);
    Empires[k].PlanetsOwned = static_cast<int16_t>(planets);
  }

  static std::vector<int> Column(int16_t EmpireSortEntry::*word) {
    std::vector<int> column;
    for (const auto& entry : DecodeRecords<EmpireSortEntry>(Get("korvaes.dat"))) {
      column.push_back(entry.*word);
    }
    return column;
  }
};

}  // namespace

TEST_F(SortedListsTest, PlanetsByRowThenColumn) {
  Parameters.NumPlan = 3;
  const int16_t places[][2] = {{3, 1}, {1, 2}, {2, 1}};
  for (int k = 1; k <= 3; ++k) {
    Planets[k].Id = std::string("A") + static_cast<char>('A' + k - 1);
    Planets[k].X = places[k - 1][0];
    Planets[k].Y = places[k - 1][1];
  }
  InChange([&] { BuildPlanetOrder(); });
  const auto entries = DecodeRecords<PlanetSortEntry>(Get("korvaps.dat"));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Id, "AC");
  EXPECT_EQ(entries[1].Id, "AA");
  EXPECT_EQ(entries[2].Id, "AB");
  EXPECT_EQ(entries[0].X, 2);
  EXPECT_EQ(entries[0].Y, 1);
  EXPECT_EQ(PlanetOrder[3].X, 1);
  EXPECT_EQ(PlanetOrder[3].Y, 2);
}

// Empires 1 to 4 are sorted (3 is free inside that range and takes part with
// its stored values); 5 and 6 are free behind the last empire in play and
// keep their own numbers. Equal keys are placed as the selection sort meets
// them, which is not always by number: empire 2 comes before empire 1 by
// ships, because the exchange at the first step moved empire 1 behind it.
TEST_F(SortedListsTest, EmpiresSortedUpToTheLastInPlayWithSelectionSortTies) {
  Parameters.NumEmp = 6;
  SetEmpire(1, false, 5, 10, 1);
  SetEmpire(2, false, 5, 20, 1);
  SetEmpire(3, true, 9, 0, 0);
  SetEmpire(4, false, 0, 20, 3);
  SetEmpire(5, true, 100, 100, 100);
  SetEmpire(6, true, 0, 0, 0);
  InChange([&] { BuildEmpireOrder(); });
  EXPECT_EQ(Column(&EmpireSortEntry::ByNumber), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Column(&EmpireSortEntry::ByShips), (std::vector<int>{3, 2, 1, 4, 5, 6}));
  EXPECT_EQ(Column(&EmpireSortEntry::ByProduction), (std::vector<int>{2, 4, 1, 3, 5, 6}));
  EXPECT_EQ(Column(&EmpireSortEntry::ByPlanets), (std::vector<int>{4, 2, 1, 3, 5, 6}));
  EXPECT_EQ(Column(&EmpireSortEntry::Reserved8), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(EmpireOrder[1].ByShips, 3);
}

TEST_F(SortedListsTest, AllSlotsFreeWritesTheIdentityList) {
  Parameters.NumEmp = 20;
  for (int k = 1; k <= 20; ++k) SetEmpire(k, true, 50 - k, k, k % 3);
  InChange([&] { BuildEmpireOrder(); });
  Bytes expected;
  for (int k = 1; k <= 20; ++k) {
    for (int word = 0; word < 6; ++word) {
      expected.push_back(static_cast<uint8_t>(k));
      expected.push_back(0);
    }
  }
  EXPECT_EQ(Get("korvaes.dat"), expected);
}

TEST_F(SortedListsTest, OnlyTheFirstThreeInPlayAreSorted) {
  Parameters.NumEmp = 20;
  for (int k = 1; k <= 20; ++k) SetEmpire(k, k > 3, k, 21 - k, k % 2);
  InChange([&] { BuildEmpireOrder(); });
  std::vector<int> tail;
  for (int k = 4; k <= 20; ++k) tail.push_back(k);
  auto ships = Column(&EmpireSortEntry::ByShips);
  auto production = Column(&EmpireSortEntry::ByProduction);
  auto planets = Column(&EmpireSortEntry::ByPlanets);
  EXPECT_EQ(std::vector<int>(ships.begin(), ships.begin() + 3), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(std::vector<int>(production.begin(), production.begin() + 3),
            (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(std::vector<int>(planets.begin(), planets.begin() + 3),
            (std::vector<int>{1, 3, 2}));
  for (auto* column : {&ships, &production, &planets}) {
    EXPECT_EQ(std::vector<int>(column->begin() + 3, column->end()), tail);
  }
}
