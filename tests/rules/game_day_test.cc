// The rules as the maintenance run strings them together: the orders pass
// with the arrivals, the planet update, then the dead and the winners.
#include <stdlib.h>

#include <filesystem>

#include "model/file_names.h"
#include "model/orders_file.h"
#include "model/results_file.h"
#include "platform/files.h"
#include "rules/arrival.h"
#include "rules/planet_update.h"
#include "rules/victory.h"
#include "rules_fixture.h"
#include "tests/model/game_directory.h"

namespace {

// Orders and results pass through real files here, so each test gets a fresh temporary directory
// as its current one, while empires and planets stay in the globals that RulesTest::SetUp refills.
class GameDayTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    char pattern[] = "/tmp/korvane-rules-XXXXXX";
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    FileNames = GameFileNames{};
    SetFileNames();
    for (const std::string& name : {FileNames.OrderFileName, FileNames.NewOrderFileName,
                                    FileNames.ResultFileName, FileNames.NewResultFileName}) {
      WriteWholeFile(name, {});
    }
  }
  void TearDown() override {
    // Step out before deleting, or the process would be left in a directory that no longer exists.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  static void RunDay() {
    ++GameDay;
    // Each empire starts the day presumed dead; a planet held or a fleet still flying clears the
    // flag during the passes below, so this reset must come before them.
    for (int k = 1; k <= Parameters.NumEmp; ++k) {
      Empires[k].Dead = true;
      Empires[k].Winner = false;
    }
    OpenResults();
    // Arrivals are settled before the planet update, so a planet taken today produces for its new
    // owner.
    InChange([&] { ForEachOrder(ResolveArrival); });
    InChange([&] { CloseResults(); });
    DailyPlanetUpdate();
    CountPlanets();
    RecordDeathsAndWinners();
  }

  std::filesystem::path directory_, previous_;
};

TEST_F(GameDayTest, FleetsArrivingAtOnePlanetFightOneAfterAnotherBeforeItProduces) {
  Parameters.DefenseWinPct = 0;  // every exchange goes to the attacker
  Own(2, 3, 5, 3);
  Own(4, 3, 20, 1);
  Own(1, 1, 20, 1);
  InChange([&] { AppendOrder(Fleet(1, 2, 10)); });
  InChange([&] {
    AppendOrder(Fleet(1, 2, 4));  // lands on its empire's planet, taken a moment ago
    AppendOrder(Fleet(3, 2, 6));  // fights the new owner of the planet it lost
  });
  RunDay();

  const std::vector<ResultRecord> results = LoadAllResults();
  ASSERT_EQ(results.size(), 3u);
  struct Expected {
    int16_t attacker, defender;
    uint8_t outcome;
    int16_t defending, after;
  } expected[] = {{1, 3, kAttackerWon, 5, 10}, {1, 1, kReinforced, 10, 14}, {3, 1, kAttackerWon, 14, 6}};
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i].Attacker, expected[i].attacker);
    EXPECT_EQ(results[i].Defender, expected[i].defender);
    EXPECT_EQ(results[i].Outcome, expected[i].outcome);
    EXPECT_EQ(results[i].DefendingShips, expected[i].defending);
    EXPECT_EQ(results[i].ShipsAfter, expected[i].after);
    EXPECT_EQ(results[i].Planet, "AB");
    EXPECT_EQ(results[i].Day, 11);
  }
  EXPECT_TRUE(LoadAllOrders().empty());
  EXPECT_EQ(Planets[2].Owner, 3);
  EXPECT_EQ(Planets[2].Ships, 9) << "the day's production goes to the planet's owner at night";
  // Planet 2 holds 6 + 3 = 9 and planet 4 holds 20 + 1 = 21, both too few ships for plague to
  // break out.
  EXPECT_EQ(Empires[3].ShipsAvailable, 9 + 21);
  EXPECT_EQ(Empires[3].PlanetsOwned, 2);
  EXPECT_EQ(Empires[1].PlanetsOwned, 1);
}

TEST_F(GameDayTest, AnEmpireWithoutPlanetsLivesWhileItsFleetFliesAndDiesTheDayItLoses) {
  Parameters.DefenseWinPct = 100;
  Own(1, 1, 50, 2);
  OrderRecord order = Fleet(2, 1, 8);
  // The first day only counts this down to 1; the fleet lands on the second.
  order.DaysLeft = 2;
  InChange([&] { AppendOrder(order); });

  RunDay();
  EXPECT_FALSE(Empires[2].Dead);
  EXPECT_EQ(Empires[2].DayDied, -1);
  // Empire 3 has neither planet nor fleet, so it dies on the first day, 11.
  EXPECT_TRUE(Empires[3].Dead);
  EXPECT_EQ(Empires[3].DayDied, 11);
  ASSERT_EQ(LoadAllOrders().size(), 1u);
  EXPECT_EQ(LoadAllOrders()[0].DaysLeft, 1);

  RunDay();
  const std::vector<ResultRecord> results = LoadAllResults();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Outcome, kDefenceHeld);
  EXPECT_TRUE(Empires[2].Dead);
  EXPECT_EQ(Empires[2].DayDied, 12);
  // A second day spent dead leaves the recorded day of death at 11.
  EXPECT_EQ(Empires[3].DayDied, 11);
  EXPECT_FALSE(Empires[1].Dead);
  EXPECT_EQ(Empires[1].DayDied, -1);
}

}  // namespace
