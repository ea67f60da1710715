// `cmake --install` into a scratch prefix, then a game set up and run from
// the installed files alone, as a sysop following the README would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "tests/programs/game_fixture.h"

namespace {

// Drives one long scenario in which each stage feeds the next: the install fills the prefix, its
// share directory supplies the game directory, gameinit makes the data bases there, and dailyexec
// and gameplay then work on them. Stages that later ones depend on are checked with ASSERT, so a
// failed install or creation ends the test at once. The game programs are started by their path
// under the prefix, with the game directory as the place they run in.
bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

TEST(Install, PutsTheProgramsAndTextsInPlaceAndAGameRunsFromThem) {
  ScratchDirectory prefix, game;
  RunRequest install;
  install.arguments = {"--install", KORVANE_BUILD_DIR, "--prefix", prefix.path};
  ProgramRun installed = RunProgram(KORVANE_CMAKE_COMMAND, prefix.path, install);
  ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
  for (const char* program : {"gameinit", "dailyexec", "gameplay", "sysedit"}) {
    EXPECT_TRUE(Executable(prefix.PathOf("bin/") + program)) << program;
  }
  const std::string share = prefix.PathOf("share/korvane/");
  ASSERT_TRUE(PathExists(share + "KorvaPrm.Txt"));
  // The sample texts (KVCRED.TXT, MsgHelp.Txt) that the tree holds.
  std::istringstream texts(KORVANE_INSTALLED_TEXTS);
  // The macro is one string of names parted by white space, so a text whose name held a blank
  // would be looked up as two files.
  for (std::string text; texts >> text;) EXPECT_TRUE(PathExists(share + text)) << text;

  // The installed files as they stand, as the README sets a game up.
  for (const std::string& file : ListDirectory(share)) WriteFixture(game.PathOf(file), ReadFileText(share + file));
  RunRequest seeded;
  seeded.arguments = {"--user-info", "local.inf"};
  seeded.environment = {{"KORVANE_SEED", "7"}};
  ProgramRun created = RunProgram(prefix.PathOf("bin/gameinit"), game.path, seeded);
  ASSERT_EQ(created.exit_code, 0) << created.out;
  ASSERT_TRUE(PathExists(game.PathOf("korvap.dat"))) << created.out;
  RunRequest nightly;
  nightly.arguments = {"--nightly"};
  ProgramRun run = RunProgram(prefix.PathOf("bin/dailyexec"), game.path, nightly);
  EXPECT_EQ(run.exit_code, 3) << run.out << run.err;  // created today: not due
  EXPECT_NE(run.out.find(" You are NOT the first person on today"), std::string::npos) << run.out;

  // The sysop joins at the console, then calls again and launches a fleet.
  RunRequest join;
  join.arguments = {"--user-info", "local.inf"};
  join.steps = {{"command<", "p\r"},           {"Y or N", "y\r"},       {"continue...", "\r"},
                {"max)\r\n>", "Sysop's Own\r"}, {"<Y/[N]> ", "y\r"},     {"max)\r\n>", "Home\r"},
                {"<Y/[N]> ", "y\r"},           {"Main command", "q\r"}, {"Quit", "y\r"}};
  join.timeout_seconds = 20;
  ProgramRun joined = RunProgram(prefix.PathOf("bin/gameplay"), game.path, join);
  ASSERT_EQ(joined.exit_code, 0) << joined.out;
  std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(game.PathOf("korvap.dat"));
  // The new game has had no other player, so the planet owned by empire 1 is the home just given
  // out; it is looked up, not assumed.
  auto home = std::find_if(planets.begin(), planets.end(), [](const PlanetRecord& p) { return p.Owner == 1; });
  ASSERT_NE(home, planets.end()) << joined.out;
  // The target must differ from home: home AA sends the fleet to AB, a home anywhere else sends it
  // to AA.
  const std::string target = home->Id == "AA" ? "AB" : "AA";
  // The copy keeps the arguments and the 20 second limit of the first call; only the steps are
  // replaced.
  RunRequest launch = join;
  // The "They will arrive" step types nothing: it holds back the next answer until the launch has
  // been confirmed on the screen.
  launch.steps = {{"View Credits", "\r"},
                  {"Review results", "n\r"},
                  {"Review messages", "n\r"},
                  {"Main command", "l;" + home->Id + ";" + target + ";5\r"},
                  {"They will arrive", ""},
                  {"Main command", "q\r"},
                  {"Quit", "y\r"}};
  ProgramRun launched = RunProgram(prefix.PathOf("bin/gameplay"), game.path, launch);
  EXPECT_EQ(launched.exit_code, 0) << launched.out;
  EXPECT_NE(launched.out.find("launching 5 ships from " + home->Id + " to " + target), std::string::npos)
      << launched.out;
  EXPECT_EQ(ReadRecords<OrderRecord>(game.PathOf("korvao.dat")).size(), 1u);
}

}  // namespace
