// A game over several game days with two players: their calls to gameplay
// and, between them, dailyexec on the next dates (each date moved on from
// outside through the game-day file's date), until one of them wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/gameplay_fixture.h"

namespace {

// Plays one game from launch to victory through the real programs, with gameplay called for two
// players and dailyexec run between the calls. The state passes from step to step in the files of
// one game directory: launches become orders, each game day turns the arrivals into results, and
// the reviews consume them. The order of calls is therefore fixed, and a failure early on makes
// the later checks meaningless. SetUp leaves Joe one planet short of the win.
class GameplayCampaign : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSectionValue(game.section, "PlanForWin", "5");
    game.planets[7].X = 8;  // Rita's AH, a day from AA and from AB
    game.planets[7].Y = 3;
    game.Own(3, 1, 3, "Joe Third");
    game.Own(4, 1, 4, "Joe Fourth");
    // The totals are recounted after the planets change hands and before the files are written, so
    // the empire records agree with the planets.
    game.Recount();
    game.Write();
    // Dated yesterday, so the first dailyexec finds a new date and runs a day.
    WriteGameDay(game.dir, 5, DateFromToday(-1));
  }

  ProgramRun Call(const std::string& user, const std::vector<InputStep>& commands) {
    // The user file decides who is calling, so it has to be in place before the program starts.
    game.WriteUserInfo(user);
    return game.Play(KnownPlayerCall(commands));
  }

  // The first call of a new date: one game day.
  void NextDay(int day) {
    RunRequest request;
    // A fixed seed keeps the battles the same from one test run to the next.
    request.environment = {{"KORVANE_SEED", "11"}};
    ProgramRun run = RunProgram(ProgramPath("dailyexec"), game.dir.path, request);
    // A fatal failure in a helper leaves only the helper; the test body carries on with its next
    // statement.
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    ASSERT_NE(run.out.find(" Thank you for your patience"), std::string::npos) << run.out;
    // Puts the date back to yesterday so that the next call again meets a new date. The caller
    // supplies the day number, which must continue the count: 6, then 7.
    WriteGameDay(game.dir, day, DateFromToday(-1));
  }

  GameplayGame game;
};

// Follows the programs' wording: 1 gives "1 ship", while 0 and 5 give "0 ships" and "5 ships".
std::string Ships(int n) { return std::to_string(n) + (n == 1 ? " ship" : " ships"); }

TEST_F(GameplayCampaign, LaunchesBattlesAndAConquestSeenFromBothSidesUntilTheWin) {
  // Launched on day 5, the single ship needs one day and arrives on day 6, the 50 ships need two
  // and arrive on day 7.
  ProgramRun joe_launches =
      Call("Joe Caller", {{"Main command", "l;aa;aj;50\r"}, {"Main command", "l;aa;ah;1\r"}});
  ASSERT_NE(joe_launches.out.find("They will arrive in 2 Days."), std::string::npos)
      << joe_launches.out;
  ASSERT_NE(joe_launches.out.find("It will arrive in 1 Day."), std::string::npos);
  ProgramRun rita_launches = Call("Rita Rival", {{"Main command", "l;ah;ab;5\r"}});
  ASSERT_NE(rita_launches.out.find("launching 5 ships from AH to AB"), std::string::npos)
      << rita_launches.out;
  // Two orders from Joe and one from Rita, none carried out yet.
  ASSERT_EQ(game.SavedOrders().size(), 3u);

  NextDay(6);  // the scout at AH and Rita's attack on AB
  NextDay(7);  // Joe's fleet takes AJ from nobody: his fifth planet wins
  // A copy taken before either player reviews. The references below point into it, so they stay
  // valid after the file's records are changed and deleted.
  const std::vector<ResultRecord> results = game.SavedResults();
  ASSERT_EQ(results.size(), 3u);
  const ResultRecord& scout = results[0];
  const ResultRecord& attack = results[1];
  const ResultRecord& conquest = results[2];
  // Ties each index to its battle before the expected texts are built from these records.
  ASSERT_EQ(scout.Planet, "AH");
  ASSERT_EQ(scout.Outcome, kDefenceHeld);
  ASSERT_EQ(attack.Planet, "AB");
  ASSERT_EQ(attack.Outcome, kDefenceHeld);
  ASSERT_EQ(conquest.Planet, "AJ");
  ASSERT_EQ(conquest.Outcome, kAttackerWon);
  ASSERT_EQ(conquest.Defender, 0);
  // Searching backwards from position 0 can match only at the start, so 0 means the bulletin
  // begins with this line.
  EXPECT_EQ(ReadFileText(game.dir.PathOf("kvrank.txt"))
                .rfind("  This game was won by: Joe's Realm\r\n", 0),
            0u)
      << ReadFileText(game.dir.PathOf("kvrank.txt"));

  // Joe's side: one header per day, the planet taken from nobody named.
  game.WriteUserInfo("Joe Caller");
  // Each step pairs a prompt with its answer. Taking AJ adds two steps, the new name and its
  // confirmation, before the results can be deleted.
  ProgramRun joe = game.Play({{"View Credits", "\r"},
                              {"Review results", "\r"},
                              {"max)\r\n>", "Joe Outpost\r"},
                              {"<Y/[N]> ", "y\r"},
                              {"Delete Results?", "y\r"},
                              {"Review messages", "n\r"},
                              {"Main command", "q\r"},
                              {"Quit", "y\r"}});
  // Ship counts come from the saved records, so the text is checked without fixing how many ships
  // a battle costs.
  const std::string joe_review =
      "\r\nResults, Today's Date: 7\r\n"
      "-------- Day 6 --------\r\n"
      " Your 1 ship arrived at Rita Home(AH) It had " +
      Ships(scout.DefendingShips) +
      " of \r\n"
      " Rival Reach...  You lost, and they still have " +
      Ships(scout.ShipsAfter) +
      " .\r\n"
      " 5 ships of Rival Reach arrived at \r\n"
      " Joe Minor(AB) You were victorious, and  still have " +
      Ships(attack.ShipsAfter) +
      " .\r\n"
      "-------- Day 7 --------\r\n"
      " Your 50 ships arrived at Un Owned(AJ) It had " +
      Ships(conquest.DefendingShips) +
      " of \r\n"
      " Renegades...  You Won, and landed " +
      Ships(conquest.ShipsAfter) +
      ".\r\n"
      "Please input the name of your new Planet. (40 char max)\r\n";
  EXPECT_NE(joe.out.find(joe_review), std::string::npos) << joe.out;
  EXPECT_NE(joe.out.find("      *** CONGRATULATIONS ***    Joe Caller"), std::string::npos);
  // Index 9 is planet 10, AJ.
  EXPECT_EQ(game.SavedPlanets()[9].Name, "Joe Outpost");
  EXPECT_EQ(game.SavedPlanets()[9].Owner, 1);
  // The battles wait for Rita; the conquest of nobody's planet is gone.
  std::vector<ResultRecord> kept = game.SavedResults();
  ASSERT_EQ(kept.size(), 2u);
  // Deleting sets the reader's own side to -1 and keeps the record while the other side has yet to
  // read it. Joe attacked in the first battle and defended in the second, so the mark changes
  // fields.
  EXPECT_EQ(kept[0].Attacker, -1);
  EXPECT_EQ(kept[0].Defender, 2);
  EXPECT_EQ(kept[1].Attacker, 2);
  EXPECT_EQ(kept[1].Defender, -1);

  // Rita's side of the same two battles, Joe named by his empire.
  game.WriteUserInfo("Rita Rival");
  // Rita took no planet, so no naming steps appear between the review and the deletion.
  ProgramRun rita_review = game.Play({{"View Credits", "\r"},
                                      {"Review results", "\r"},
                                      {"Delete Results?", "y\r"},
                                      {"Review messages", "n\r"},
                                      {"Main command", "q\r"},
                                      {"Quit", "y\r"}});
  EXPECT_NE(rita_review.out.find("\r\nResults, Today's Date: 7\r\n"
                                 "-------- Day 6 --------\r\n"
                                 " 1 ship of Joe's Realm arrived at \r\n"
                                 " Rita Home(AH) You were victorious, and  still have " +
                                 Ships(scout.ShipsAfter) +
                                 " .\r\n"
                                 " Your 5 ships arrived at Joe Minor(AB) It had " +
                                 Ships(attack.DefendingShips) +
                                 " of \r\n"
                                 " Joe's Realm...  You lost, and they still have " +
                                 Ships(attack.ShipsAfter) +
                                 " .\r\n"
                                 "\"Delete Results?\" <Y/[N]> y\r\r\n"),
            std::string::npos)
      << rita_review.out;
  EXPECT_NE(rita_review.out.find("  Winning Empire: Joe's Realm, played by: Joe Caller"),
            std::string::npos);
  // With Rita's side deleted as well, nobody is left to read the two records and the file shrinks
  // to nothing.
  EXPECT_EQ(FileSizeOf(game.dir.PathOf("korvar.dat")), 0) << "both sides deleted";
}

}  // namespace
