#include "model_door/game_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/door_settings.h"
#include "console_capture.h"
#include "game_directory.h"

namespace {

class GameSectionTest : public GameDirectoryTest {
 protected:
  void SetUp() override {
    GameDirectoryTest::SetUp();
    Settings = DoorSettings{};
    Settings.ParameterFileName = "KorvaPrm.Txt";
  }
  void TearDown() override {
    DiscardGameSection();
    GameDirectoryTest::TearDown();
  }

  // Writes the parameter file and loads its section; returns what the load
  // said on the console.
  static std::string Load(const std::string& contents) {
    Put("KorvaPrm.Txt", Bytes(contents.begin(), contents.end()));
    CaptureConsole();
    LoadGameSection("KORVA");
    return CapturedConsole();
  }
};

const char kDoorLines[] = "BBS\r\nL\r\nuser.inf\r\nkvrank.txt\r\n\r\n\r\nInter\r\nNOFLO\r\n";

struct NumberCase {
  const char* section;  // the lines after the header
  const char* key;
  int16_t default_value;
  int16_t expected;
  const char* console;  // what the look-up says
};

// How stored parameter files are read: comment digits join the number, a
// minus anywhere negates it, lines that do not convert are passed over.
const NumberCase kNumberCases[] = {
    {"Planets=60\r\n", "Planets", 50, 60, ""},
    {"planets=60\r\n", "Planets", 50, 60, ""},
    {"XPLANETS=9\r\n", "Planets", 50, 9, ""},
    {"Planets=50 ;was 40\r\n", "Planets", 50, 5040, ""},
    {"PlagueDamage=- 30\r\n", "PlagueDamage", 30, -30, ""},
    {"DaysToPlague=10 ; set by the sysop - once\r\n", "DaysToPlague", 10, -10, ""},
    {"Planets=+12\r\n", "Planets", 50, 12, ""},
    {"Planets=\r\n", "Planets", 50, 0, ""},
    {"Planets=abc\r\n", "Planets", 50, 0, ""},
    // Only the 20 characters after the key count.
    {"Planets=1                   9\r\n", "Planets", 50, 1, ""},
    {"Planets=5-3\r\nPlanets=7\r\n", "Planets", 50, 7, ""},
    {"Planets=-32768\r\n", "Planets", 50, -32768, ""},
    {"-Planets=32768\r\n", "Planets", 50, -32768, ""},
    {"Planets=5-3\r\n", "Planets", 50, 50,
     "Numeric Parameter \"PLANETS=\" not found. Using default value of: 50\r\n"},
    {"Empires=7\r\n", "Planets", 50, 50,
     "Numeric Parameter \"PLANETS=\" not found. Using default value of: 50\r\n"},
    // The store keeps 75 characters of a line.
    {"                                                                          Planets=3\r\n",
     "Planets", 50, 50, "Numeric Parameter \"PLANETS=\" not found. Using default value of: 50\r\n"},
};

TEST_F(GameSectionTest, NumericParameterReadsStoredFilesAsTheyAlwaysWereRead) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(Load(std::string(kDoorLines) + ":KORVA\r\n" + c.section), "");
    CaptureConsole();
    EXPECT_EQ(NumericParameter(c.key, c.default_value), c.expected);
    EXPECT_EQ(CapturedConsole(), c.console);
  }
}

struct SectionCase {
  const char* file;   // after the door lines
  int16_t expected;   // Planets, default 50
};

// Which lines form the section: the first header in capitals (a longer word
// too) opens it, the next line that begins with ":" closes it for good.
const SectionCase kSectionCases[] = {
    {":KORVA\r\nPlanets=60\r\n", 60},
    {":KORVAX\r\nPlanets=61\r\n", 61},
    {":KORVA game one\r\nPlanets=62\r\n:OTHER\r\nPlanets=9\r\n", 62},
    {":OTHER\r\nPlanets=9\r\n:KORVA\r\nEmpires=5\r\n", 50},
    {":KORVA\r\n:OTHER\r\n:KORVA\r\nPlanets=9\r\n", 50},
    {"Planets=9\r\n:KORVA\r\nPlanets=63\r\n", 63},
};

TEST_F(GameSectionTest, SectionRunsFromTheHeaderToTheNextColonLine) {
  for (const SectionCase& c : kSectionCases) {
    SCOPED_TRACE(c.file);
    Load(std::string(kDoorLines) + c.file);
    CaptureConsole();
    EXPECT_EQ(NumericParameter("Planets", 50), c.expected);
    CapturedConsole();
  }
}

TEST_F(GameSectionTest, HeaderInLowerCaseIsNotASection) {
  EXPECT_EQ(Load(std::string(kDoorLines) + ":korva\r\nPlanets=60\r\n"),
            "No parameters found in \"KorvaPrm.Txt\" for game::KORVA\r\n"
            "  (all defaults for this game will be used if it uses parms \r\n");
  CaptureConsole();
  EXPECT_EQ(NumericParameter("Planets", 50), 50);
  CapturedConsole();
}

TEST_F(GameSectionTest, StringParameterIsUpperCaseCutAtCommentAndTrimmed) {
  Load(std::string(kDoorLines) + ":KORVA\r\nRankOverride=  ranks.txt   ; the bulletin\r\n");
  CaptureConsole();
  EXPECT_EQ(StringParameter("RankOverride", " "), "RANKS.TXT");
  EXPECT_EQ(StringParameter("SysMsgFile", " "), " ");
  EXPECT_EQ(CapturedConsole(),
            "String Parameter \"SYSMSGFILE=\" not found. Using default value of: \" \"\r\n");
}

TEST_F(GameSectionTest, DiscardedSectionAnswersNothing) {
  Load(std::string(kDoorLines) + ":KORVA\r\nPlanets=60\r\n");
  DiscardGameSection();
  CaptureConsole();
  EXPECT_EQ(NumericParameter("Planets", 50), 50);
  CapturedConsole();
}

using GameSectionDeathTest = GameSectionTest;

TEST_F(GameSectionDeathTest, NumberBeyondSixteenBitsIsAnInvalidParameter) {
  // Comment digits can make a number no 16-bit field holds; so can a minus.
  const std::pair<const char*, const char*> cases[] = {
      {"MinPlague=500 ;was 20000", "50020000"},
      {"MinPlague=40000 ; it is never lower - no", "-40000"},
      {"MinPlague=99999999999999999999", "99999999999999999999"},
      {"MinPlague=+40000              ; never lower - no", "-40000"},
  };
  for (const auto& [line, shown] : cases) {
    SCOPED_TRACE(line);
    Load(std::string(kDoorLines) + ":KORVA\r\n" + line + "\r\n");
    EXPECT_EXIT(
        {
          ConsoleToStandardError();
          NumericParameter("MinPlague", 200);
        },
        testing::ExitedWithCode(4),
        ExactOutput(std::string("Numeric Parameter \"MINPLAGUE=\" reads as ") + shown +
                    "\r\nError, numbers in the game section must lie between -32768 and "
                    "32767.\r\n"));
  }
}

}  // namespace
