// `cmake --install` into a scratch prefix, then a game set up and run from
// the installed files alone, as a sysop following the README would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "tests/programs/game_fixture.h"

namespace {

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

TEST(Install, PutsTheProgramsAndTextsInPlaceAndAGameRunsFromThem) {
  ScratchDirectory prefix, game;
  RunRequest install;
  install.arguments = {"--install", KORVANE_BUILD_DIR, "--prefix", prefix.path};
  ProgramRun installed = RunProgram(KORVANE_CMAKE_COMMAND, prefix.path, install);
  ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
  for (const char* program : {"gameinit", "dailyexec", "sysedit"}) {
    EXPECT_TRUE(Executable(prefix.PathOf("bin/") + program)) << program;
  }
  if (Executable(ProgramPath("gameplay"))) {
    EXPECT_TRUE(Executable(prefix.PathOf("bin/gameplay")));
  }
  const std::string share = prefix.PathOf("share/korvane/");
  ASSERT_TRUE(PathExists(share + "KorvaPrm.Txt"));
  // The sample texts (KVCRED.TXT, MsgHelp.Txt) that the tree holds.
  std::istringstream texts(KORVANE_INSTALLED_TEXTS);
  for (std::string text; texts >> text;) EXPECT_TRUE(PathExists(share + text)) << text;

  // The example parameter file as it stands, as the README sets a game up.
  for (const char* file : {"KorvaPrm.Txt", "local.inf"}) {
    WriteFixture(game.PathOf(file), ReadFileText(share + file));
  }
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
}

}  // namespace
