// gameplay: what one player's launches show to the others, and launches once
// the game is won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/gameplay_fixture.h"

namespace {

std::string Row(const char* marker, int planets, int ships, int production, const std::string& name, int id) {
  char row[128];
  std::snprintf(row, sizeof row, "%s%6d%11d%8d    %-40s%3d", marker, planets, ships, production,
                name.c_str(), id);
  return row;
}

// Rita looks at the standings after Joe launched most of his ships today:
// both tables show Joe's 67 ships of the game day, the one by ships in its
// order, while Joe's own summary shows the 17 he may still launch.
TEST(GameplayStandings, ARivalSeesTheShipsOfTheGameDayInOrder) {
  GameplayGame game;
  game.Write();
  ProgramRun joe = game.Play(KnownPlayerCall({{"Main command", "l;aa;ad;50\r"}, {"Main command", "s\r"}}));
  ASSERT_EQ(joe.exit_code, 0) << joe.out;
  EXPECT_NE(joe.out.find("       Ships:     17     (Place : 1)"), std::string::npos) << joe.out;
  ASSERT_EQ(game.SavedEmpires()[0].ShipsAvailable, 17);

  game.WriteUserInfo("Rita Rival");
  ProgramRun rita = game.Play(KnownPlayerCall({{"Main command", "o;s\r"}, {"Main command", "o;i\r"}}));
  ASSERT_EQ(rita.exit_code, 0) << rita.out;
  const std::string joe_row = Row("  ", 2, 67, 3, "Joe's Realm", 1);
  const std::string rita_row = Row(" >", 1, 30, 8, "Rival Reach", 2);
  const std::string by_ships = "Player Standings in order of Ships at Day Start, Date: 5\r\n";
  const size_t table = rita.out.find(by_ships);
  ASSERT_NE(table, std::string::npos) << rita.out;
  const std::string rows = rita.out.substr(table);
  EXPECT_NE(rows.find(rita_row), std::string::npos) << rows;
  EXPECT_LT(rows.find(joe_row), rows.find(rita_row)) << rows;
  const size_t by_id = rita.out.find("Player Standings in order of ID, Date: 5\r\n");
  ASSERT_NE(by_id, std::string::npos);
  EXPECT_NE(rita.out.find(joe_row, by_id), std::string::npos);
  EXPECT_EQ(rita.out.find(Row("  ", 2, 17, 3, "Joe's Realm", 1)), std::string::npos);
}

TEST(GameplayStandings, OnceTheGameIsWonALaunchIsRefusedAndNoOrderWritten) {
  GameplayGame game;
  game.empires[1].Winner = true;
  game.Write();
  ProgramRun run = game.Play(KnownPlayerCall({{"Main command", "l;aa;ab;5\r"}, {"Main command", "t;aa;ab\r"}}));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::vector<std::string> lines = LinesFrom(run.out, std::string(kMainPrompt) + "l;aa;ab;5");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 5),
            (std::vector<std::string>{"", "",
                                      "The game is over, it has been won: no more fleets can be launched.",
                                      ""}));
  // The typed-ahead answers went with the refused launch; the next command works.
  EXPECT_NE(run.out.find("Journey from AA to AB takes 1 Day."), std::string::npos) << run.out;
  EXPECT_TRUE(game.SavedOrders().empty());
  EXPECT_EQ(game.SavedPlanets()[0].Ships, 60);
  EXPECT_EQ(game.SavedEmpires()[0].ShipsAvailable, 67);
}

}  // namespace
