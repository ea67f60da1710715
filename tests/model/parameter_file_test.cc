/*
 * Writes small setup files into a test directory, has the program read them, and checks both the
 * resulting globals and the exact console messages. ReadSettingLine is tried alone on text in
 * memory. ParameterFileTest then covers the door's lines at the top of KorvaPrm.Txt together with
 * the user information file they name, which end up in Settings. GameParametersTest builds on that
 * fixture for the KORVA section, which ends up in Parameters. Both globals are reset before a
 * read, so that what is checked comes from the files just written.
 */
#include "model_door/parameter_file.h"

#include <gtest/gtest.h>

#include <string>

#include "door/door_settings.h"
#include "console_capture.h"
#include "game_directory.h"
#include "model/game_parameters.h"

namespace {

class ParameterFileTest : public GameDirectoryTest {
 protected:
  void SetUp() override {
    GameDirectoryTest::SetUp();
    Settings = DoorSettings{};
  }
  static void PutText(const std::string& name, const std::string& text) {
    Put(name, Bytes(text.begin(), text.end()));
  }
  // Reads the settings as a program started without arguments would;
  // returns what was said on the console.
  static std::string ReadSettings() {
    // A writable array, because argv holds plain char pointers; the closing nullptr ends the list
    // as it does for main.
    char program[] = "gameinit";
    char* argv[] = {program, nullptr};
    // The capture has to start before the read, or its messages would be missing from the returned
    // text.
    CaptureConsole();
    ReadDoorSettings(1, argv);
    return CapturedConsole();
  }
};

// Puts the settings into one string, so that a table row can hold them all and a failure shows
// them side by side. The brackets make empty values and stray blanks visible: "spare=[|]" means
// that both spare lines are empty.
std::string Describe(const DoorSettings& s) {
  return "bbs=[" + s.BbsName + "] local=" + std::to_string(s.LocalMode) +
         " port=" + std::to_string(s.CommPort) + " routines=" + s.CommRoutines +
         " flow=" + s.FlowControl + " spare=[" + s.SpareLine5 + "|" + s.SpareLine6 +
         "] rank=" + s.RankBulletinName + " user=[" + s.UserName + "] baud=" + s.BaudText +
         " line3=" + s.UserInfoLine3 + " time=" + std::to_string(s.SecondsLeft);
}

TEST(ReadSettingLineTest, CutsCommentTrimsAndLimits) {
  const struct {
    std::string line;
    // Counts one more than the characters kept: a limit of 6 turns "Locality" into "Local". It
    // applies after the leading blanks are gone, as the 250 blanks before "name" show with a limit
    // of 67.
    size_t limit;
    std::string expected;
  } cases[] = {
      {"  My Board  ; the sysop's own", 41, "My Board"},
      {"Local", 6, "Local"},
      {"Locality", 6, "Local"},
      {";only a comment", 41, ""},
      {"   ", 41, ""},
      // A line is taken up to 255 characters; a comment beyond them is text.
      {std::string(250, ' ') + "name;x" + std::string(10, 'y'), 67, "name"},
      {std::string(252, ' ') + "name;x", 67, "nam"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The second line proves that an overlong line is used up to its end. If the rest stayed in
    // the reader, "next" would not be what follows.
    std::string text = c.line + "\r\nnext\r\n";
    TextReader reader{"test", Bytes(text.begin(), text.end()), 0};
    EXPECT_EQ(ReadSettingLine(reader, c.limit), c.expected);
    EXPECT_EQ(ReadTextLine(reader), "next");
  }
}

struct DoorCase {
  const char* parameter_file;
  const char* user_info;
  const char* settings;  // Describe() of the result
  const char* console;
};

// Expected wherever the rank file is named but absent, since the table's test creates only the
// other two files.
const char kMissingRankLines[] =
    "\"ranks.txt\" does not exist, new rank file\r\n"
    "will be created if this game does that...       \r\n";

const DoorCase kDoorCases[] = {
    // Four lines: no spare lines, the UART routines, no flow control.
    {"My BBS ; the board\r\nL\r\nuser.inf\r\nranks.txt\r\n",
     "  Joe Caller  \r\n2400\r\n1\r\n3600\r\n",
     "bbs=[My BBS] local=1 port=1 routines=Inter flow=NOFLO spare=[|] rank=ranks.txt "
     "user=[Joe Caller] baud=2400 line3=1 time=3600",
     kMissingRankLines},
    {"B\r\n2\r\nuser.inf\r\nranks.txt\r\nfive\r\nsix\r\nfossil\r\nFLOW\r\n",
     "Joe\r\n38400\r\n12\r\n60 seconds left\r\n",
     "bbs=[B] local=0 port=2 routines=fossi flow=FLOW spare=[five|six] rank=ranks.txt "
     "user=[Joe] baud=38400 line3=12 time=60",
     kMissingRankLines},
    // The game section's header as line 8 is no flow-control setting.
    {"B\r\nlocal\r\nuser.inf\r\nranks.txt\r\n\r\n\r\nModem\r\n:KORVA\r\nPlanets=9\r\n",
     "Joe\r\n0\r\n\r\n-100\r\n",
     "bbs=[B] local=1 port=1 routines=Modem flow=NOFLO spare=[|] rank=ranks.txt "
     "user=[Joe] baud=0 line3= time=-100",
     kMissingRankLines},
    // The BBS's port on line 5 of the user information wins.
    {"B\r\nL\r\nuser.inf\r\nranks.txt\r\n", "Joe\r\n2400\r\n1\r\n3600\r\n2\r\n",
     "bbs=[B] local=0 port=2 routines=Inter flow=NOFLO spare=[|] rank=ranks.txt "
     "user=[Joe] baud=2400 line3=1 time=3600",
     kMissingRankLines},
    {"B\r\n1\r\nuser.inf\r\nranks.txt\r\n", "Joe\r\n2400\r\n1\r\n40000\r\n",
     "bbs=[B] local=0 port=1 routines=Inter flow=NOFLO spare=[|] rank=ranks.txt "
     "user=[Joe] baud=2400 line3=1 time=32400",
     "\"ranks.txt\" does not exist, new rank file\r\n"
     "will be created if this game does that...       \r\n"
     "Warning: User Time of:40000 seconds, is more than\r\n"
     "  maxumum value of 9 hours, it was truncated to 32400 secs\r\n"},
    {"B\r\nL\r\nuser.inf\r\n\r\n", "Joe\r\n2400\r\n1\r\n-100000\r\n",
     "bbs=[B] local=1 port=1 routines=Inter flow=NOFLO spare=[|] rank=kvrank.txt "
     "user=[Joe] baud=2400 line3=1 time=-32768",
     " Parameter given for rank bulletin, \"\" is invalid\r\n"
     " Check the fourth line of: \"KorvaPrm.Txt\" for errors\r\n"
     " using default name, \"kvrank.txt\"\r\n"
     "\"kvrank.txt\" does not exist, new rank file\r\n"
     "will be created if this game does that...       \r\n"},
    // The BBS's lines are its own: a ";" is no comment there.
    {"B\r\nL\r\nuser.inf\r\nranks.txt\r\n", " Joe ; Bloggs \r\n24;00\r\n;1\r\n3600 ;s\r\n",
     "bbs=[B] local=1 port=1 routines=Inter flow=NOFLO spare=[|] rank=ranks.txt "
     "user=[Joe ; Bloggs] baud=24;00 line3=;1 time=3600",
     kMissingRankLines},
    // Names and rates are kept to their fields' lengths, blanks and all.
    {"B\r\nL\r\nuser.inf\r\nranks.txt\r\n",
     "   A very long caller name that will not fit\r\n 115200\r\nabc\r\n+3600\r\n",
     "bbs=[B] local=1 port=1 routines=Inter flow=NOFLO spare=[|] rank=ranks.txt "
     "user=[A very long caller name that will not] baud= 1152 line3=ab time=3600",
     kMissingRankLines},
};

TEST_F(ParameterFileTest, ReadsDoorLinesAndUserInformation) {
  for (const DoorCase& c : kDoorCases) {
    SCOPED_TRACE(c.parameter_file);
    Settings = DoorSettings{};
    PutText("KorvaPrm.Txt", c.parameter_file);
    PutText("user.inf", c.user_info);
    EXPECT_EQ(ReadSettings(), c.console);
    EXPECT_EQ(Describe(Settings), c.settings);
  }
}

TEST_F(ParameterFileTest, FindsFilesWhateverTheirCase) {
  PutText("korvaprm.txt", "B\r\nL\r\nUSER.INF\r\nRanks.Txt\r\n");
  PutText("user.inf", "Joe\r\n2400\r\n1\r\n3600\r\n");
  PutText("ranks.txt", "");
  // Silence shows that the rank file was found as well: a missing one would be announced.
  EXPECT_EQ(ReadSettings(), "");
  EXPECT_EQ(Settings.UserName, "Joe");
}

class GameParametersTest : public ParameterFileTest {
 protected:
  static std::string ReadParameters(const std::string& section) {
    // The eight door lines come first because the game's section follows them; the caller supplies
    // only what stands below its header.
    PutText("KorvaPrm.Txt", "B\r\nL\r\nuser.inf\r\nkvrank.txt\r\n\r\n\r\nInter\r\nNOFLO\r\n:KORVA\r\n" +
                                section);
    // Normally known from the door settings, which are not read here, so the name is set by hand.
    Settings.ParameterFileName = "KorvaPrm.Txt";
    Parameters = GameParameters{};
    CaptureConsole();
    ReadGameParameters();
    return CapturedConsole();
  }
};

TEST_F(GameParametersTest, DefaultsFollowTheValuesReadBefore) {
  // Keys are found whatever their case. The values left out depend on those given: PlanForWin
  // equals the 60 planets, MaxPlague is five times the 50 of MinPlague, and DaysToDelete is five
  // more than the 6 of DaysToPlague.
  std::string console = ReadParameters(
      "Planets=60\r\nEmpires=8\r\nMinPerDay=5\r\nDefenseWinPct=95\r\nDistanceMul=1\r\n"
      "MinPlague=50\r\nPlagueDamage=-50\r\nMinCure=0\r\nDaysToPlague=6\r\nSnoopInit=0\r\n"
      "RankOverride=ranks.txt\r\nSysMsgFile=news.txt\r\n");
  EXPECT_EQ(console,
            "Numeric Parameter \"MAPSIZE=\" not found. Using default value of: 8\r\n"
            "Numeric Parameter \"PLANFORWIN=\" not found. Using default value of: 60\r\n"
            "Numeric Parameter \"MAXPLAGUE=\" not found. Using default value of: 250\r\n"
            "Numeric Parameter \"MAXCURE=\" not found. Using default value of: 0\r\n"
            "Numeric Parameter \"DAYSTODELETE=\" not found. Using default value of: 11\r\n");
  EXPECT_EQ(Parameters.NumPlan, 60);
  EXPECT_EQ(Parameters.NumEmp, 8);
  EXPECT_EQ(Parameters.MapSize, 8);
  EXPECT_EQ(Parameters.MinPerDay, 5);
  EXPECT_EQ(Parameters.DefenseWinPct, 95);
  EXPECT_EQ(Parameters.DistanceMul, 1);
  EXPECT_EQ(Parameters.PlanForWin, 60);
  EXPECT_EQ(Parameters.MinPlague, 50);
  EXPECT_EQ(Parameters.MaxPlague, 250);
  EXPECT_EQ(Parameters.PlagueDamage, -50);
  EXPECT_EQ(Parameters.MinCure, 0);
  EXPECT_EQ(Parameters.MaxCure, 0);
  EXPECT_EQ(Parameters.DaysToPlague, 6);
  EXPECT_EQ(Parameters.DaysToDelete, 11);
  EXPECT_FALSE(Parameters.SnoopInit);
  // File names are stored in capitals, however they were written.
  EXPECT_EQ(Parameters.RankOverride, "RANKS.TXT");
  EXPECT_EQ(Parameters.SysMsgFile, "NEWS.TXT");
}

TEST_F(GameParametersTest, LargestGameAndBoundariesAreAccepted) {
  // A maximum may equal its minimum, as 50 and 50 or 7 and 7 do here, and DaysToDelete may equal
  // DaysToPlague.
  ReadParameters(
      "Planets=200\r\nEmpires=100\r\nMapSize=15\r\nPlanForWin=100\r\nMinPlague=50\r\n"
      "MaxPlague=50\r\nPlagueDamage=100\r\nMinCure=7\r\nMaxCure=7\r\nDaysToPlague=5\r\n"
      "DaysToDelete=5\r\n");
  EXPECT_EQ(Parameters.NumPlan, 200);
  EXPECT_EQ(Parameters.NumEmp, 100);
  EXPECT_EQ(Parameters.MapSize, 15);
  EXPECT_EQ(Parameters.PlanForWin, 100);
  EXPECT_EQ(Parameters.PlagueDamage, 100);
  EXPECT_EQ(Parameters.DaysToDelete, 5);
  EXPECT_TRUE(Parameters.SnoopInit);
  // Left out of the file, the name is a single blank and not an empty string.
  EXPECT_EQ(Parameters.RankOverride, " ");
}

// A default that would overflow the field is held at its largest value
// rather than wrapping to a negative number.
TEST_F(GameParametersTest, LargeDefaultsAreHeldAtTheFieldsLimit) {
  // Going by the ratios seen above, 5 * 10000 = 50000 and 32767 + 5 both pass 32767, the most an
  // int16_t can hold. The other missing keys are reported too, hence the searches in place of a
  // full comparison.
  std::string console =
      ReadParameters("MinPlague=10000\r\nMinCure=20000\r\nDaysToPlague=32767\r\n");
  EXPECT_NE(console.find("\"MAXPLAGUE=\" not found. Using default value of: 32767\r\n"),
            std::string::npos);
  EXPECT_NE(console.find("\"MAXCURE=\" not found. Using default value of: 32767\r\n"),
            std::string::npos);
  EXPECT_NE(console.find("\"DAYSTODELETE=\" not found. Using default value of: 32767\r\n"),
            std::string::npos);
  EXPECT_EQ(Parameters.MaxPlague, 32767);
  EXPECT_EQ(Parameters.MaxCure, 32767);
  EXPECT_EQ(Parameters.DaysToDelete, 32767);
}

}  // namespace
