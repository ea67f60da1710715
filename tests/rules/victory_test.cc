/*
 * Checks how planets are counted for each empire, winners marked and deaths dated, in the small
 * game RulesTest builds. The tests set Planets and Empires directly. CountPlanets must run before
 * RecordDeathsAndWinners, which marks winners from its counts.
 */
#include "rules/victory.h"

#include "rules_fixture.h"

namespace {

using VictoryTest = RulesTest;

TEST_F(VictoryTest, EveryEmpireHoldingEnoughPlanetsWinsAndTheHighestNumberIsNamed) {
  Parameters.PlanForWin = 2;
  Empires[1].PlanetsOwned = 9;  // counted afresh
  Own(1, 1, 5);
  Own(2, 3, 5);
  Own(3, 1, 5);
  Own(4, 3, 5);
  // Still 0 although the stale count of 9 exceeds 2.
  EXPECT_EQ(FindWinner(), 0);
  CountPlanets();
  RecordDeathsAndWinners();
  EXPECT_EQ(Empires[1].PlanetsOwned, 2);
  EXPECT_EQ(Empires[2].PlanetsOwned, 0);
  EXPECT_EQ(Empires[3].PlanetsOwned, 2);
  EXPECT_TRUE(Empires[1].Winner);
  EXPECT_FALSE(Empires[2].Winner);
  EXPECT_TRUE(Empires[3].Winner);
  EXPECT_EQ(FindWinner(), 3);
}

TEST_F(VictoryTest, PlanetsOfNoEmpireAreNotCounted) {
  Own(1, 2, 5);
  // Unowned outweighs Owner, so empire 2 ends with 1 planet, not 2.
  Own(2, 2, 5).Unowned = true;
  Own(3, 0, 5);
  Own(4, 50, 5);
  CountPlanets();
  EXPECT_EQ(Empires[2].PlanetsOwned, 1);
  EXPECT_EQ(Empires[1].PlanetsOwned + Empires[3].PlanetsOwned, 0);
}

TEST_F(VictoryTest, ADeadEmpireIsDatedOnceAndAnEmpireAliveIsNot) {
  Empires[1].Dead = true;
  Empires[2].Dead = true;
  Empires[2].DayDied = 4;
  Empires[3].Dead = false;
  RecordDeathsAndWinners();
  EXPECT_EQ(Empires[1].DayDied, GameDay);
  EXPECT_EQ(Empires[2].DayDied, 4);
  EXPECT_EQ(Empires[3].DayDied, -1);
}

}  // namespace
