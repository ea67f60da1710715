// gameplay: the help of the utility, colour and mail menus, built in or the
// sysop's own file, with the game's figures.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/gameplay_fixture.h"

namespace {

// Plays one scripted call that opens the instructions of the utility menu and then of the colour
// menu, and looks for known lines in the output. Two tests share the script: one changes settings
// and expects the built-in texts with those figures, the other puts its own text files in the
// game's directory. Settings and files must be in place before Play. The last test runs no program
// and measures the text sources themselves.
std::vector<InputStep> UtilityHelpCall() {
  return KnownPlayerCall({{"Main command", "u\r"},
                          {"Utility Menu", "i\r"},
                          {"Continuous", "c\r"},  // the rules take more than a page
                          {"Press any key", " "},
                          {"Utility Menu", "c\r"},
                          {"Color Config Menu", "i\r"},
                          {"Press any key", " "},
                          {"Color Config Menu", "q\r"},
                          {"Utility Menu", "q\r"}});
}

TEST(GameplayHelp, TheUtilityAndColourMenusInstructWithThisGamesFigures) {
  GameplayGame game;
  // The next test leaves this setting alone and reads 10 days, so a 6 on the screen must come from
  // the setting.
  SetSectionValue(game.section, "DaysToPlague", "6");
  SetSectionValue(game.section, "DaysToDelete", "9");
  SetSectionValue(game.section, "DefenseWinPct", "65");
  game.Write();
  ProgramRun run = game.Play(UtilityHelpCall());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  for (const char* line :
       {" How the game of Korvane works\r\n",
        " there. At any other planet it fights them ship against ship: each time the\r\n"
        " defence wins with a chance of 65 in 100 and the fleet loses a ship, else\r\n",
        " Absence: when you have not called for more than 6 game days, all your\r\n"
        " planets catch the plague; after more than 9 days they are lost and\r\n",
        " Winning: the first empire to hold 8 of the 10 planets wins the game,\r\n",
        " Colours\r\n", "  13 pink        14 yellow       15 white\r\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  EXPECT_EQ(run.out.find("No instructions"), std::string::npos);
  // Searches the whole call, so a brace printed on any of its screens fails here too.
  EXPECT_EQ(run.out.find("{"), std::string::npos) << "every figure filled";
}

TEST(GameplayHelp, TheSysopsOwnFilesReplaceTheBuiltInTexts) {
  GameplayGame game;
  game.Write();
  // The 22 extra line ends carry the text past one page. The shared script waits for the
  // Continuous prompt, which a single line would not bring up.
  WriteFixture(game.dir.PathOf("KVRULES.TXT"),
               "Our house rules: plague after {DaysToPlague} days.\r\n" + std::string(22, '\n'));
  WriteFixture(game.dir.PathOf("kvcolor.txt"), "Pick any colour you like.\r\n");
  ProgramRun run = game.Play(UtilityHelpCall());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("Our house rules: plague after 10 days.\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Pick any colour you like.\r\n"), std::string::npos);
  EXPECT_EQ(run.out.find("How the game of Korvane works"), std::string::npos);
}

// With the largest figures a game allows in braces, every line of the three
// built-in texts stays within 79 columns.
TEST(GameplayHelp, TheBuiltInTextsFitTheScreen) {
  for (const char* text : {"model_door/KVRULES.TXT", "door/KVCOLOR.TXT", "messages/MailHelp.Txt"}) {
    std::istringstream lines(ReadFileText(std::string(KORVANE_SOURCE_DIR) + "/" + text));
    for (std::string line; std::getline(lines, line);) {
      // getline leaves the CR of a CR LF in the line, where it would count as a column.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Measured after filling: {DaysToPlague} takes 14 columns in the source but at most 5 on the
      // screen.
      const std::string filled = std::regex_replace(line, std::regex(R"(\{[A-Za-z]+\})"), "32767");
      EXPECT_LE(filled.size(), 79u) << text << ": " << line;
    }
  }
}

}  // namespace
