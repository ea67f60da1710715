// gameplay in local mode: the results review from the player's side, the
// naming of a conquered unnamed planet, and the deletion of his results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/gameplay_fixture.h"

namespace {

// Plays the results review of player 1 against stored battles and checks the screen text and the
// files left behind. The fixture hands out two planets, stores seven results and writes the game
// before the test body runs. Its test makes two calls on the same game: the first names the
// conquered planet and keeps the results, the second relies on that saved name and deletes them.
// Deleting puts -1 in place of the player's own number, and a record goes once no other empire is
// left in it; 0 stands for nobody. A separate test checks how long lines wrap.
ResultRecord Result(int16_t attacker, int16_t defender, const char* planet, uint8_t outcome,
                    int16_t arriving, int16_t defending, int16_t after, int16_t day) {
  ResultRecord result;
  result.Attacker = attacker;
  result.Defender = defender;
  result.Planet = planet;
  result.Outcome = outcome;
  result.ArrivingShips = arriving;
  result.DefendingShips = defending;
  result.ShipsAfter = after;
  result.Day = day;
  return result;
}

class GameplayResults : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Own(3, 1, 17, "");          // AC, taken from nobody, never named
    game.Own(7, 2, 4, "Lost Moon");  // AG, taken by Rita
    game.Recount();
    // The days are deliberately out of order: the review keeps the stored order and prints a
    // heading whenever the day changes, so Day 3 appears twice. The last two entries do not name
    // empire 1 and must not be shown to Joe.
    game.results = {
        Result(1, 1, "AB", kReinforced, 5, 0, 12, 3),
        Result(1, 0, "AC", kAttackerWon, 20, 1, 17, 3),
        Result(2, 1, "AA", kDefenceHeld, 10, 60, 55, 4),
        Result(1, 2, "AH", kDefenceHeld, 1, 30, 30, 4),
        Result(2, 1, "AG", kAttackerWon, 9, 5, 4, 3),
        Result(-1, 2, "AH", kDefenceHeld, 3, 20, 20, 2),  // deleted by Joe already
        Result(2, 0, "AD", kAttackerWon, 6, 4, 2, 4),     // Rita's alone
    };
    game.Write();
  }
  GameplayGame game;
};

// Stops right after the conquest of AC, because the first call asks for the planet's name at that
// point, between two results. The second call goes straight on to the text of kMoreResults.
const char kResults[] =
    "\r\n"
    "Results, Today's Date: 5\r\n"
    "-------- Day 3 --------\r\n"
    " Your 5 ships reinforced Joe Minor(AB) Now: 12 ships\r\n"
    " Your 20 ships arrived at Un Owned(AC) It had 1 ship of \r\n"
    " Renegades...  You Won, and landed 17 ships.\r\n";
const char kNaming[] =
    "Please input the name of your new Planet. (40 char max)\r\n"
    ">New Colony\r\n"
    "\"New Colony\" <Y/[N]> y\r\r\n";
// The closing figure belongs to the winner: 55 and 30 ships still held by the defenders, 4 landed
// by the attacker. Losing AG asks for no name; only a planet Joe won does.
const char kMoreResults[] =
    "-------- Day 4 --------\r\n"
    " 10 ships of Rival Reach arrived at \r\n"
    " Joe Prime(AA) You were victorious, and  still have 55 ships .\r\n"
    " Your 1 ship arrived at Rita Home(AH) It had 30 ships of \r\n"
    " Rival Reach...  You lost, and they still have 30 ships .\r\n"
    "-------- Day 3 --------\r\n"
    " 9 ships of Rival Reach arrived at \r\n"
    " Lost Moon(AG) You were defeated, and 4 ships landed.\r\n";

TEST_F(GameplayResults, ShownFromThePlayersSideTheConqueredPlanetNamedOnceThenDeleted) {
  // A bare Enter takes the capital in brackets: Yes for the review, No for the deletion.
  ProgramRun first = game.Play({{"View Credits", "\r"},
                                {"Review results", "\r"},
                                {"max)\r\n>", "New Colony\r"},
                                {"<Y/[N]> ", "y\r"},
                                {"Delete Results?", "\r"},  // No: all kept
                                {"Review messages", "n\r"},
                                {"Main command", "q\r"},
                                {"Quit", "y\r"}});
  EXPECT_EQ(first.exit_code, 0);
  const std::string review_start = "\"Review results\" <[Y]/N> \r\r\n";
  const size_t at = first.out.find(review_start);
  ASSERT_NE(at, std::string::npos) << first.out;
  // Runs on to the next question, so anything printed between the last battle and the prompts
  // would fail.
  const std::string expected = std::string(kResults) + kNaming + kMoreResults +
                               "\"Delete Results?\" <Y/[N]> \r\r\n\"Review messages\"";
  EXPECT_EQ(first.out.substr(at + review_start.size(), expected.size()), expected);
  // Index 2 is AC, the third planet.
  EXPECT_EQ(game.SavedPlanets()[2].Name, "New Colony");
  EXPECT_FALSE(game.SavedPlanets()[2].Unnamed);
  EXPECT_EQ(game.SavedResults().size(), 7u);

  // The next call shows the same results, asks no name, and deletes them.
  ProgramRun second = game.Play({{"View Credits", "\r"},
                                 {"Review results", "\r"},
                                 {"Delete Results?", "y\r"},
                                 {"Review messages", "n\r"},
                                 {"Main command", "r\r"},
                                 {"Main command", "q\r"},
                                 {"Quit", "y\r"}});
  // The two result texts are joined without kNaming: the planet now has a name, so the review must
  // run through without a question.
  EXPECT_NE(second.out.find(review_start + kResults + kMoreResults +
                            "\"Delete Results?\" <Y/[N]> y\r\r\n"),
            std::string::npos)
      << second.out;
  // Asked in the same call, right after the deletion: the review finds nothing for Joe although
  // five records remain in the file.
  EXPECT_NE(
      second.out.find(
          "?r\r\r\n\r\nsorry, nothing happened since the last time you deleted results\r\n\r\n"),
      std::string::npos)
      << second.out;
  // The reinforcement and the conquest of nobody's planet are gone; each
  // battle with Rita waits for her own deletion.
  const std::vector<ResultRecord> kept = game.SavedResults();
  // Seven less two: AB, where Joe is on both sides, and AC, where the other side is nobody. The
  // rest keep their order.
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept[0].Planet, "AA");
  EXPECT_EQ(kept[0].Attacker, 2);
  // Joe's side is blanked wherever he stood, as defender here and as attacker in the next record,
  // while Rita's number stays.
  EXPECT_EQ(kept[0].Defender, -1);
  EXPECT_EQ(kept[1].Attacker, -1);
  EXPECT_EQ(kept[1].Defender, 2);
  EXPECT_EQ(kept[2].Planet, "AG");
  EXPECT_EQ(kept[2].Defender, -1);
  // This one held -1 before the call and is unchanged by the second deletion.
  EXPECT_EQ(kept[3].Attacker, -1);
  // Joe had no part in this battle, so his deletion must leave both numbers alone.
  EXPECT_EQ(kept[4].Attacker, 2);
  EXPECT_EQ(kept[4].Defender, 0);
  // The file still holds all seven records from before the deletion at 19 bytes each, 133 in all.
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvar.dnw")).size(), 7u * 19) << "the previous results";
  EXPECT_FALSE(PathExists(game.dir.PathOf("korvar.dxx")));
}

// Planet names of 40 characters: each result line is broken at a word, its
// rest indented, and no line passes 79 columns.
TEST(GameplayResultLines, LongPlanetNamesWrapAtAWordWithinTheScreen) {
  GameplayGame game;
  const std::string joes = "Outer Colony of the Far Eastern Reaches I";   // 41: cut to 40
  const std::string ritas = "Northernmost Fortress of the Rival Reach";
  game.Own(2, 1, 7, joes.substr(0, 40));
  game.Own(8, 2, 30, ritas);
  game.Recount();
  // One lost attack and one lost defence, so both sentence forms are wrapped.
  game.results = {Result(1, 2, "AH", kDefenceHeld, 10, 30, 28, 4), Result(2, 1, "AB", kAttackerWon, 40, 7, 33, 4)};
  game.Write();
  ProgramRun run = game.Play({{"View Credits", "\r"},
                              {"Review results", "\r"},
                              {"Delete Results?", "\r"},
                              {"Review messages", "n\r"},
                              {"Main command", "q\r"},
                              {"Quit", "y\r"}});
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::vector<std::string> lines = LinesFrom(run.out, "-------- Day 4 --------");
  // The heading and the six lines compared below; with fewer, the iterators would run past the
  // end.
  ASSERT_GE(lines.size(), 7u);
  // The first line is 77 columns long, and " 30" would make it 80, so the break falls before the
  // number. In the second battle " landed." would take 77 to 85. A continuation is indented by
  // three blanks.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 7),
            (std::vector<std::string>{
                " Your 10 ships arrived at Northernmost Fortress of the Rival Reach(AH) It had",
                "   30 ships of ",
                " Rival Reach...  You lost, and they still have 28 ships .",
                " 40 ships of Rival Reach arrived at ",
                " Outer Colony of the Far Eastern Reaches (AB) You were defeated, and 33 ships",
                "   landed.",
            }));
  for (const std::string& line : LinesFrom(run.out, "Results, Today's Date")) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
