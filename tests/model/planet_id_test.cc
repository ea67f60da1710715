/*
 * Checks the conversion between planet numbers and two-letter identifiers in both directions.
 * Parameters.NumPlan sets the highest number that has an identifier, and the fixture resets that
 * shared global around each test.
 */
#include "model/planet_id.h"

#include <gtest/gtest.h>

#include "model/game_parameters.h"

class PlanetIdTest : public ::testing::Test {
 protected:
  void SetUp() override { Parameters = GameParameters{}; }
  void TearDown() override { Parameters = GameParameters{}; }
};

TEST_F(PlanetIdTest, NumbersAndIdentifiers) {
  // Letters count in base 26 from A: planet 200 is 199 = 7 * 26 + 17, hence H and R.
  Parameters.NumPlan = 200;
  const struct {
    int number;
    const char* id;
  } cases[] = {{1, "AA"}, {2, "AB"}, {26, "AZ"}, {27, "BA"}, {52, "BZ"}, {200, "HR"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PlanetIdText(c.number), c.id) << c.number;
    EXPECT_EQ(PlanetIndex(c.id), c.number) << c.id;
  }
  for (int n = 1; n <= 200; ++n) EXPECT_EQ(PlanetIndex(PlanetIdText(n)), n);
}

TEST_F(PlanetIdTest, NumbersOutsideTheGameGiveXX) {
  Parameters.NumPlan = 50;
  EXPECT_EQ(PlanetIdText(50), "BX");
  EXPECT_EQ(PlanetIdText(51), "XX");
  EXPECT_EQ(PlanetIdText(0), "XX");
  EXPECT_EQ(PlanetIdText(-4), "XX");
}
