/*
 * Pins down what happens when a fleet reaches a planet: the fight, the change of owner,
 * reinforcement, and the refusal of a destination that does not exist. Battle is called directly
 * and changes the two ship counts in place, while LandFleet takes an order and is judged by the
 * record it returns and by the entry in the global Planets array. A DefenseWinPct of 0 or 100
 * makes a fight's result independent of the seed. Random use is part of the contract, so
 * DrewSinceSeed checks how many draws were taken.
 */
#include "rules/arrival.h"

#include <optional>

#include "rules_fixture.h"

namespace {

using ArrivalTest = RulesTest;

TEST_F(ArrivalTest, BattleDrawsOncePerExchangeAndTheDefenceWinsWhenItsPercentExceedsTheDraw) {
  struct Case {
    int16_t pct, attackers, defenders;
    int16_t attackersAfter, defendersAfter;
    int draws;
  } cases[] = {
      {100, 5, 3, 0, 3, 5},  // every draw 0..99 is below 100
      {0, 5, 3, 5, 0, 3},    // no draw is below 0
      {50, 0, 7, 0, 7, 0},
      {50, 7, 0, 7, 0, 0},
      {50, -2, 4, -2, 4, 0},
      {50, 4, -2, 4, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pct << "% " << c.attackers << " v " << c.defenders);
    Parameters.DefenseWinPct = c.pct;
    // Reseeding for each case lets its draw count start from zero. At 100% with 5 against 3, the
    // attackers lose one ship per draw and are gone after 5; a side at zero or below means no draw
    // at all, and -2 comes back as -2, not clamped to 0.
    SeedRandomWith(kSeed);
    int16_t attackers = c.attackers, defenders = c.defenders;
    Battle(attackers, defenders);
    EXPECT_EQ(attackers, c.attackersAfter);
    EXPECT_EQ(defenders, c.defendersAfter);
    EXPECT_TRUE(DrewSinceSeed(c.draws, 100));
  }
}

TEST_F(ArrivalTest, BattleEndsWithOneSideEmptyAfterOneDrawPerLostShip) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SeedRandomWith(seed);
    int16_t attackers = 40, defenders = 35;
    Battle(attackers, defenders);
    EXPECT_TRUE(attackers == 0 || defenders == 0);
    EXPECT_TRUE(attackers >= 0 && defenders >= 0);
    // An exchange costs exactly one ship, so the losses of both sides add up to the draws: with 10
    // attackers left, 30 + 35 = 65. The seed is passed along because this loop does not use kSeed.
    EXPECT_TRUE(DrewSinceSeed((40 - attackers) + (35 - defenders), 100, seed));
  }
}

TEST_F(ArrivalTest, TheDefenceWinsASingleExchangeWithItsPercentage) {
  constexpr int kTrials = 20000;
  for (int16_t pct : {50, 95}) {
    Parameters.DefenseWinPct = pct;
    int held = 0;
    for (int i = 0; i < kTrials; ++i) {
      int16_t attackers = 1, defenders = 1;
      Battle(attackers, defenders);
      held += defenders == 1;
    }
    // One ship against one is settled by a single draw, so the share of surviving defenders
    // estimates the percentage itself. At 50% the standard deviation over 20000 trials is about
    // 0.0035, well inside the tolerance.
    EXPECT_NEAR(static_cast<double>(held) / kTrials, pct / 100.0, 0.015) << pct << "%";
  }
}

TEST_F(ArrivalTest, AFleetTakesAnEmptyPlanetWithoutAnExchange) {
  Own(2, 3, 0, 4, true).Name = "Ilvar";
  const std::optional<ResultRecord> result = LandFleet(Fleet(1, 2, 10));
  ASSERT_TRUE(result);
  EXPECT_TRUE(DrewSinceSeed(0, 100));
  EXPECT_EQ(result->Outcome, kAttackerWon);
  EXPECT_EQ(result->Attacker, 1);
  EXPECT_EQ(result->Defender, 3);
  EXPECT_EQ(result->Planet, "AB");
  EXPECT_EQ(result->ArrivingShips, 10);
  EXPECT_EQ(result->DefendingShips, 0);
  EXPECT_EQ(result->ShipsAfter, 10);
  EXPECT_EQ(result->Day, GameDay);
  const PlanetRecord& planet = Planets[2];
  EXPECT_EQ(planet.Owner, 1);
  EXPECT_EQ(planet.Ships, 10);
  EXPECT_FALSE(planet.Plagued) << "a clean fleet cleans the planet it takes";
  EXPECT_EQ(planet.Name, "Ilvar");
  EXPECT_FALSE(planet.Unnamed);
  EXPECT_EQ(Empires[1].ShipsAvailable, 0) << "totals wait for the daily update";
}

TEST_F(ArrivalTest, AConquerorTakesAnUnownedPlanetAndKeepsItUnnamed) {
  Parameters.DefenseWinPct = 0;
  Planets[3].Ships = 6;
  const std::optional<ResultRecord> result = LandFleet(Fleet(2, 3, 9, true));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Outcome, kAttackerWon);
  EXPECT_EQ(result->Defender, 0);
  EXPECT_EQ(result->DefendingShips, 6);
  EXPECT_EQ(result->ShipsAfter, 9);
  EXPECT_TRUE(result->Contaminated);
  // At 0% the 6 defenders fall one per draw and no attacker is lost, hence 6 draws and 9 ships
  // landing.
  EXPECT_TRUE(DrewSinceSeed(6, 100));
  const PlanetRecord& planet = Planets[3];
  EXPECT_EQ(planet.Owner, 2);
  EXPECT_FALSE(planet.Unowned);
  EXPECT_TRUE(planet.Unnamed);
  EXPECT_TRUE(planet.Plagued);
  EXPECT_EQ(planet.Ships, 9);
}

TEST_F(ArrivalTest, AHeldDefenceKeepsItsOwnerAndPlagueWithTheSurvivors) {
  Parameters.DefenseWinPct = 100;
  Own(4, 2, 12, 5, true);
  const std::optional<ResultRecord> result = LandFleet(Fleet(1, 4, 7));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Outcome, kDefenceHeld);
  EXPECT_EQ(result->Attacker, 1);
  EXPECT_EQ(result->Defender, 2);
  EXPECT_EQ(result->DefendingShips, 12);
  EXPECT_EQ(result->ShipsAfter, 12);
  EXPECT_EQ(Planets[4].Owner, 2);
  EXPECT_TRUE(Planets[4].Plagued);

  Own(3, 2, 0);  // a fleet without ships takes nothing, even from nobody
  const std::optional<ResultRecord> empty = LandFleet(Fleet(1, 3, 0));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Outcome, kDefenceHeld);
  EXPECT_EQ(empty->ShipsAfter, 0);
  EXPECT_EQ(Planets[3].Owner, 2);
}

TEST_F(ArrivalTest, ReinforcementAddsTheShipsAndTheFleetsPlagueStateReplacesThePlanets) {
  struct Case {
    bool planetPlagued, fleetContaminated;
    int16_t ships, fleet, after;
  } cases[] = {
      {false, true, 40, 25, 65},
      {true, false, 40, 25, 65},
      {true, true, 40, 25, 65},
      {false, false, 32000, 1000, 32767},  // the field's limit, not a wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ships << " + " << c.fleet);
    Own(1, 2, c.ships, 3, c.planetPlagued);
    const std::optional<ResultRecord> result = LandFleet(Fleet(2, 1, c.fleet, c.fleetContaminated));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, kReinforced);
    EXPECT_EQ(result->Attacker, 2);
    EXPECT_EQ(result->Defender, 2);
    EXPECT_EQ(result->DefendingShips, c.ships);
    EXPECT_EQ(result->ShipsAfter, c.after);
    EXPECT_EQ(Planets[1].Ships, c.after);
    EXPECT_EQ(Planets[1].Plagued, c.fleetContaminated);
  }
  // Checked once after the loop, so it covers all four landings: joining one's own planet is never
  // a fight.
  EXPECT_TRUE(DrewSinceSeed(0, 100));
}

TEST_F(ArrivalTest, AnOrderNamingNoPlanetOfThisGameChangesNothing) {
  Own(1, 2, 30);
  const PlanetRecord before = Planets[1];
  // AB is planet 2, and counting on in base 26 from there would turn "@[" into -26 + 26 + 1 = 1,
  // the planet set up above. Checking only the resulting number would let it through; each letter
  // has to lie in A to Z.
  for (const char* to : {"XX", "AE", "", "A", "AAA", "aa", "@["}) {
    OrderRecord order = Fleet(1, 1, 10);
    order.To = to;
    EXPECT_FALSE(LandFleet(order)) << '"' << to << '"';
  }
  EXPECT_EQ(Planets[1].Ships, before.Ships);
  EXPECT_EQ(Planets[1].Owner, before.Owner);
}

}  // namespace
