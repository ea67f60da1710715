// The game's side of the framework: its hooks and its two utility entries.
#include "model_door/game_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "door/hooks.h"
#include "door/utility_menu.h"
#include "model/data_base.h"
#include "model_door/game_directory.h"
#include "model/game_parameters.h"
#include "model/record_file.h"
#include "model/record_layouts.h"
#include "platform/console.h"
#include "serial/comm_driver.h"
#include "tests/door/door_test_support.h"
#include "tests/model/game_directory.h"

namespace {

// Registers the hooks and utility entries against a game of three numbered empires. Only empire 2
// has its slot marked as taken, so it is the one the hooks should call active, and it is also the
// current caller's empire.
class GameHooksTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    RegisterGameHooks();
    Parameters = GameParameters{};
    Parameters.NumEmp = 3;
    Empires = {};
    for (int e = 1; e <= 3; ++e) Empires[e].EmpireNumber = static_cast<int16_t>(e);
    Empires[2].SlotFree = false;
    Empires[2].Name = "The Second";
    CurrentEmpire = 2;
    StartUtilityMenu();
    RegisterGameUtilityEntries();
  }
  void TearDown() override { CurrentEmpire = 0; }

  // Runs the utility entry of the letter with the caller typing `answer`.
  void RunEntry(char letter, const std::string& answer) {
    // The entries are found through the same list the menu uses. The answer is queued before the
    // routine runs, because the routine asks and reads within this one call.
    for (const UtilityEntry& entry : UtilityMenus.Entries) {
      if (entry.Letter == letter) {
        TypeWhenAsked(answer);
        entry.Routine();
        return;
      }
    }
    // Reached only when no entry has the letter. FAIL returns from this helper alone; the calling
    // test goes on to its own checks.
    FAIL() << "no utility entry " << letter;
  }
};

// The hook keeps the session flag and the stored empire record in step, so both are checked after
// each turn. TakeSent also empties what it returns, which is why the silent second toggle reads as
// "".
TEST_F(GameHooksTest, ToggleExpertSpeaksOnlyWhenTurnedOn) {
  Hooks.ToggleExpert();
  EXPECT_TRUE(Session.ExpertOn);
  EXPECT_TRUE(Empires[2].ExpertMode);
  EXPECT_EQ(TakeSent(), "Expert mode ON!\r\n");
  Hooks.ToggleExpert();
  EXPECT_FALSE(Session.ExpertOn);
  EXPECT_FALSE(Empires[2].ExpertMode);
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(GameHooksTest, ToggleAnsiStoresTheChoice) {
  Hooks.ToggleAnsi();
  EXPECT_TRUE(Empires[2].AnsiMode);
  EXPECT_EQ(TakeSent(), "ANSI mode ON!\r\n");
  Hooks.ToggleAnsi();
  EXPECT_FALSE(Empires[2].AnsiMode);
  EXPECT_EQ(TakeSent(), "ANSI mode OFF!\r\n");
}

TEST_F(GameHooksTest, EmpireActiveAndTheOtherQueries) {
  struct Case {
    // The flag passed to EmpireActive goes in and comes out: the hook may clear it but does not
    // set it, so an earlier false stands even for the active empire 2. Empire 1 has a free slot; 0
    // and 4 lie outside 1 to 3.
    int16_t empire;
    bool ok_before, ok_after;
  } cases[] = {{2, true, true}, {2, false, false}, {1, true, false}, {0, true, false}, {4, true, false}};
  for (const Case& c : cases) {
    bool ok = c.ok_before;
    Hooks.EmpireActive(c.empire, ok);
    EXPECT_EQ(ok, c.ok_after) << c.empire << " " << c.ok_before;
  }
  GameDay = 7;
  EXPECT_EQ(Hooks.CurrentPlayer(), 2);
  EXPECT_EQ(Hooks.EmpireCount(), 3);
  EXPECT_EQ(Hooks.CurrentDay(), 7);
  EXPECT_EQ(Hooks.CurrentEmpireName(), "The Second");
  EXPECT_EQ(Hooks.EmpireName(2), "The Second");
}

TEST_F(GameHooksTest, WidthsOfferTheStandardWhileNotChosen) {
  RunEntry('V', "\r");
  EXPECT_EQ(Empires[2].ViewWidth, 11);
  std::string sent = TakeSent();
  EXPECT_NE(sent.find("View Width"), std::string::npos) << sent;
  EXPECT_NE(sent.find("[11]"), std::string::npos) << sent;
  EXPECT_NE(sent.find("  View Size reset.\r\n"), std::string::npos) << sent;

  RunEntry('M', "\r");
  EXPECT_EQ(Empires[2].MapWidth, 80);
  sent = TakeSent();
  EXPECT_NE(sent.find("[80]"), std::string::npos) << sent;
  EXPECT_NE(sent.find("  Map Width reset.\r\n"), std::string::npos) << sent;

  RunEntry('M', "132\r");  // a chosen width is offered next time
  EXPECT_EQ(Empires[2].MapWidth, 132);
  // Drops the text of the run that stored 132, so the next search sees only the following
  // question.
  TakeSent();
  RunEntry('M', "\r");
  EXPECT_NE(TakeSent().find("[132]"), std::string::npos);
  EXPECT_EQ(Empires[2].MapWidth, 132);
}

class GameAbnormalExitTest : public DataBaseDirectoryTest {};

// What the session keeps of its own (the player's settings) is saved onto
// the records as they are on disk; everything else in memory is no longer
// the session's to write: every change of the game was committed when made.
TEST_F(GameAbnormalExitTest, ClosesACallersPortThenSavesThePlayersOwnFieldsAndEndsWithZero) {
  Parameters.NumEmp = 2;
  Parameters.NumPlan = 2;
  EmpireRecord joe;
  joe.EmpireNumber = 1;
  joe.SlotFree = false;
  joe.PlayerName = "Joe";
  PlanetRecord planet;
  planet.Ships = 7;
  Put("korvae.dat", EncodeRecords(std::vector<EmpireRecord>{joe, EmpireRecord{}}));
  const Bytes planets_before = EncodeRecords(std::vector<PlanetRecord>{planet, planet});
  Put("korvadat.txt", {'5', '\r', '\n'});
  const std::string saved = "Data saved after Abnormal Exit! \r\n";
  struct Case {
    bool local;
    std::string output;
  };
  // A local call never touches the serial routines.
  const Case cases[] = {{true, saved}, {false, "<port closed before the save>\r\n" + saved}};
  for (const Case& c : cases) {
    Put("korvap.dat", planets_before);
    Settings = DoorSettings{};
    Settings.LocalMode = c.local;
    EXPECT_EXIT(
        {
          ConsoleToStandardError();
          OpenGame({}, false);
          CurrentEmpire = 1;
          KeepPlayersOwnFields(true);
          Empires[1].ExpertMode = true;  // his own
          Planets[2].Ships = 321;        // not his to write
          std::filesystem::remove("korvae.dat.saved");
          std::filesystem::copy_file("korvae.dat", "korvae.dat.saved");
          Comm = CommDriver{};
          Comm.ClosePort = [] {
            ConsoleWriteLine(Get("korvae.dat") != Get("korvae.dat.saved")
                                 ? "<port closed after the save>"
                                 : "<port closed before the save>");
          };
          GameAbnormalExit();
        },
        ::testing::ExitedWithCode(0), ExactOutput(c.output))
        << c.local;
    EXPECT_EQ(Get("korvap.dat"), planets_before);
    const Bytes empires = Get("korvae.dat");
    ASSERT_EQ(empires.size(), 2u * 187);
    EXPECT_EQ(empires[empire_layout::kExpertMode], 1);
    EXPECT_EQ(empires[187 + empire_layout::kExpertMode], 0);
    std::filesystem::remove("korvae.dat.saved");
  }
}

// Ended before the loads (a caller gone while the game is busy): nothing to
// save, nothing written, and no word of a save.
TEST_F(GameAbnormalExitTest, BeforeTheLoadsNothingIsWritten) {
  Parameters.NumEmp = 2;
  Parameters.NumPlan = 2;
  Settings.LocalMode = true;
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        GameAbnormalExit();
      },
      ::testing::ExitedWithCode(0), ExactOutput(""));
  EXPECT_EQ(Listing(), "");
}

}  // namespace
