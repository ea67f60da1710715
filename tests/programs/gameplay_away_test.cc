// gameplay after some game days: what a returning player is told beyond his
// results (the plague, absence, the loss of his last planet).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/gameplay_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Joe's AC is so crowded the plague must break out; Rita has not called
// since day 0, so with DaysToPlague 5 and DaysToDelete 7 her planet catches
// the plague on day 6 and is lost on day 8. Three game days are run.
class GameplayAway : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSectionValue(game.section, "DaysToPlague", "5");
    SetSectionValue(game.section, "DaysToDelete", "7");
    game.Own(3, 1, 1500, "Crowded");
    game.empires[1].LastDayOn = 0;
    game.Recount();
    game.Write();
    for (int day = 5; day <= 7; ++day) {
      WriteGameDay(game.dir, day, DateFromToday(-1));
      ProgramRun run = RunProgram(ProgramPath("dailyexec"), game.dir.path);
      ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    }
  }

  ProgramRun Call(const std::string& user) {
    game.WriteUserInfo(user);
    return game.Play({{"View Credits", "\r"},
                      {"Review results", "n\r"},
                      {"Review messages", "n\r"},
                      {"Main command", "q\r"},
                      {"Quit", "y\r"}});
  }

  // The lines between the results question and the messages question.
  static Lines Report(const ProgramRun& run) {
    Lines lines = LinesFrom(run.out, "\"Review results\"");
    Lines report;
    for (size_t k = 1; k < lines.size() && lines[k].find("\"Review messages\"") == std::string::npos; ++k) {
      report.push_back(lines[k]);
    }
    return report;
  }

  GameplayGame game;
};

TEST_F(GameplayAway, PlagueAbsenceAndTheLastPlanetToldOnceEach) {
  ProgramRun joe = Call("Joe Caller");
  ASSERT_EQ(joe.exit_code, 0) << joe.out;
  EXPECT_EQ(Report(joe), (Lines{"", " While you were away:", "  The plague broke out on AC.",
                                "  The plague took 990 ships on AC."}));

  ProgramRun rita = Call("Rita Rival");
  ASSERT_EQ(rita.exit_code, 0) << rita.out;
  EXPECT_NE(rita.out.find("Sorry, I've got some bad news for you...\r\n"), std::string::npos);
  EXPECT_EQ(Report(rita),
            (Lines{"", " While you were away:",
                   "  You had not called for more than 5 game days, so on day 6 all your planets",
                   "    caught the plague.", "  The plague took 21 ships on AH.",
                   "  Away 8 game days, you lost AH: planets are lost after more than 7 days away.",
                   "  Your last planet was lost on game day 8."}));

  // Told once; a dead player keeps hearing of his last planet.
  EXPECT_EQ(Report(Call("Joe Caller")), Lines{});
  EXPECT_EQ(Report(Call("Rita Rival")),
            (Lines{"", " While you were away:", "  Your last planet was lost on game day 8."}));
}

}  // namespace
