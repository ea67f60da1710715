#include "rules/planet_update.h"

#include "rules_fixture.h"

namespace {

using PlanetUpdateTest = RulesTest;

TEST_F(PlanetUpdateTest, AnUnownedPlanetIsResetToItsProduction) {
  Planets[2].Ships = 3;
  Planets[2].Production = 7;
  Planets[3].Ships = 5000;
  Planets[3].Production = 2;
  DailyPlanetUpdate();
  EXPECT_EQ(Planets[2].Ships, 7);
  EXPECT_EQ(Planets[3].Ships, 2);
  EXPECT_FALSE(Planets[3].Plagued);
  EXPECT_TRUE(DrewSinceSeed(0, 100));
}

// Beyond its thresholds the plague breaks out or heals without a draw. Between
// them one draw r decides: a clean planet falls ill when its ships exceed
// MinPlague by more than r, a plagued one stays ill when its ships exceed
// MinCure by more than r; those cases sit on either side of the seed's r.
// Production 0 and no damage, so the rule sees the planet's own ships.
TEST_F(PlanetUpdateTest, PlagueBreaksOutOrHealsOnItsThresholdsAndOneDrawDecidesBetweenThem) {
  Parameters.PlagueDamage = 0;
  SeedRandomWith(kSeed);
  const int outbreakDraw = RandomBelow(800);
  SeedRandomWith(kSeed);
  const int cureDraw = RandomBelow(100);
  ASSERT_TRUE(outbreakDraw > 0 && outbreakDraw < 799);
  ASSERT_TRUE(cureDraw > 0 && cureDraw < 99);
  struct Case {
    bool plagued;
    int ships;
    int range;  // of the one draw; 0 for none
    bool after;
  } cases[] = {
      {false, 50, 0, false},
      {false, 200, 0, false},
      {false, 1001, 0, true},
      {false, 30000, 0, true},
      {true, 0, 0, false},
      {true, 99, 0, false},
      {true, 200, 0, true},
      {true, 5000, 0, true},
      {false, 200 + outbreakDraw, 800, false},
      {false, 201 + outbreakDraw, 800, true},
      {true, 100 + cureDraw, 100, false},
      {true, 101 + cureDraw, 100, true},
      {true, 100, 100, false},   // cured whatever the draw
      {false, 1000, 800, true},  // plagued whatever the draw
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.plagued ? "plagued " : "clean ") << c.ships);
    Own(1, 1, static_cast<int16_t>(c.ships), 0, c.plagued);
    SeedRandomWith(kSeed);
    DailyPlanetUpdate();
    EXPECT_EQ(Planets[1].Plagued, c.after);
    EXPECT_EQ(Planets[1].Ships, c.ships);
    EXPECT_TRUE(c.range ? DrewSinceSeed(1, c.range) : DrewSinceSeed(0, 100));
  }
}

// Over many planet-days the share that ends plagued is the rule's chance:
// (s - MinPlague) / (MaxPlague - MinPlague) for a clean planet,
// (s - MinCure) / (MaxCure - MinCure) for a plagued one.
TEST_F(PlanetUpdateTest, OutbreakAndCureHappenWithTheirChances) {
  Parameters.NumPlan = 200;
  Parameters.PlagueDamage = 0;
  struct Case {
    bool plagued;
    int16_t ships;
    double chance;
  } cases[] = {
      {false, 600, 400.0 / 800}, {false, 300, 100.0 / 800}, {false, 1000, 1.0},
      {true, 150, 50.0 / 100},   {true, 199, 99.0 / 100},   {true, 120, 20.0 / 100},
      {true, 100, 0.0},
  };
  constexpr int kDays = 100;
  for (const Case& c : cases) {
    int plagued = 0;
    for (int day = 0; day < kDays; ++day) {
      for (int p = 1; p <= 200; ++p) Own(p, 1, c.ships, 0, c.plagued);
      DailyPlanetUpdate();
      for (int p = 1; p <= 200; ++p) plagued += Planets[p].Plagued;
    }
    const bool certain = c.chance == 0.0 || c.chance == 1.0;
    EXPECT_NEAR(plagued / (200.0 * kDays), c.chance, certain ? 0.0 : 0.015)
        << (c.plagued ? "plagued " : "clean ") << c.ships;
  }
}

TEST_F(PlanetUpdateTest, PlagueDamageRoundsTheScaledShipsHalfAwayFromZeroWithinOneAnd30000) {
  struct Case {
    int16_t damage, ships, after;
  } cases[] = {
      {30, 100, 70},       {-50, 100, 150},     {100, 1, 1},   {100, 500, 1},
      {30, 5, 4},          // 3.5 rounds up
      {30, 45, 31},        // 0.7 x 45 is just below 31.5 in floating point
      {-50, 20001, 30000}, {-50, 32767, 30000}, {0, 32767, 30000},
      {30, 0, 1},          {30, -10, 1},
  };
  for (const Case& c : cases) {
    Parameters.PlagueDamage = c.damage;
    EXPECT_EQ(PlagueSurvivors(c.ships), c.after) << c.damage << "% of " << c.ships;
  }
}

TEST_F(PlanetUpdateTest, APlaguedPlanetProducesThenLosesItsShips) {
  Own(1, 1, 190, 10, true);  // 200 after production: stays plagued without a draw
  DailyPlanetUpdate();
  EXPECT_TRUE(Planets[1].Plagued);
  EXPECT_EQ(Planets[1].Ships, 140);
  EXPECT_EQ(Empires[1].ShipsAvailable, 140);
  EXPECT_EQ(Empires[1].DailyProduction, 10);
  EXPECT_TRUE(DrewSinceSeed(0, 100));
}

// LastDayOn 5 with DaysToPlague 10 and DaysToDelete 15, one run a day.
TEST_F(PlanetUpdateTest, ANeglectedEmpireCatchesThePlagueOnDay16AndLosesItsPlanetsOnDay21) {
  Empires[1].LastDayOn = 5;
  Empires[2].LastDayOn = 21;
  Own(1, 1, 50, 4).Reserved54 = 0;
  Own(2, 1, 60, 3);
  Own(3, 2, 60, 3);
  for (GameDay = 15; GameDay <= 21; ++GameDay) {
    Empires[1].Dead = true;
    DailyPlanetUpdate();
    SCOPED_TRACE(testing::Message() << "day " << GameDay);
    if (GameDay == 15) {
      EXPECT_FALSE(Planets[1].Plagued);
      EXPECT_EQ(Planets[1].Ships, 54);
    }
    if (GameDay >= 16 && GameDay <= 20) {
      EXPECT_TRUE(Planets[1].Plagued);
      EXPECT_TRUE(Planets[2].Plagued);
    }
    if (GameDay <= 20) {
      EXPECT_EQ(Planets[1].Owner, 1);
      EXPECT_FALSE(Empires[1].Dead);
    }
    EXPECT_FALSE(Planets[3].Plagued) << "the other empire calls";
  }
  for (int p : {1, 2}) {
    const PlanetRecord& planet = Planets[p];
    EXPECT_TRUE(planet.Unowned);
    EXPECT_TRUE(planet.Unnamed);
    EXPECT_EQ(planet.Name, std::string(40, ' '));
    EXPECT_EQ(planet.Owner, 0);
    EXPECT_EQ(planet.Reserved54, -1);
    EXPECT_FALSE(planet.Plagued);
    EXPECT_EQ(planet.Ships, planet.Production);
  }
  EXPECT_TRUE(Empires[1].Dead);
  EXPECT_EQ(Empires[1].ShipsAvailable, 0);
  EXPECT_EQ(Empires[1].DailyProduction, 0);
  EXPECT_EQ(Planets[3].Owner, 2);
}

TEST_F(PlanetUpdateTest, ANeglectedOneShipPlanetWithFullDamageKeepsOneShip) {
  Parameters.PlagueDamage = 100;
  Empires[1].LastDayOn = GameDay - 11;
  Own(1, 1, 1);
  DailyPlanetUpdate();
  EXPECT_TRUE(Planets[1].Plagued);
  EXPECT_EQ(Planets[1].Ships, 1);
}

TEST_F(PlanetUpdateTest, EmpireTotalsAreSummedAfreshAndStopAtTheFieldsLimit) {
  Parameters.MinPlague = Parameters.MaxPlague = 32767;  // never plagued
  Empires[1].ShipsAvailable = 999;
  Empires[3].ShipsAvailable = 999;
  Empires[2].SlotFree = true;
  Empires[2].ShipsAvailable = 77;
  Empires[2].DailyProduction = 8;
  Own(1, 1, 32760, 100);
  Own(2, 1, 20000, 32767);
  Own(3, 1, 5, 1);
  DailyPlanetUpdate();
  EXPECT_EQ(Planets[1].Ships, 32767) << "production stops at the field's limit";
  EXPECT_EQ(Planets[2].Ships, 32767);
  EXPECT_EQ(Planets[3].Ships, 6);
  EXPECT_EQ(Empires[1].ShipsAvailable, 32767);
  EXPECT_EQ(Empires[1].DailyProduction, 32767);
  EXPECT_EQ(Empires[3].ShipsAvailable, 0) << "an empire in play without planets";
  EXPECT_EQ(Empires[2].ShipsAvailable, 77) << "a free slot without planets keeps its values";
  EXPECT_EQ(Empires[2].DailyProduction, 8);
}

// The sysop's editor can free a slot whose planets stay owned, or give a planet
// an owner number that names no empire.
TEST_F(PlanetUpdateTest, AFreedSlotsPlanetsCountOnceADayAndAnOwnerThatIsNoEmpireLosesThePlanet) {
  Empires[2].SlotFree = true;
  Empires[2].ShipsAvailable = 500;
  Own(1, 2, 40, 10);
  Own(2, 0, 40, 10);
  Own(3, 99, 40, 10);
  Own(4, -1, 40, 10);
  for (int day = 0; day < 2; ++day) DailyPlanetUpdate();
  EXPECT_EQ(Empires[2].ShipsAvailable, 60);
  EXPECT_EQ(Empires[2].DailyProduction, 10);
  for (int p : {2, 3, 4}) {
    EXPECT_TRUE(Planets[p].Unowned) << p;
    EXPECT_EQ(Planets[p].Owner, 0) << p;
    EXPECT_EQ(Planets[p].Ships, 10) << p;
  }
}

}  // namespace
