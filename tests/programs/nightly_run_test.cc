// dailyexec --nightly, the unattended run of a scheduler: no caller and no
// user-information file, the parameter file's port notwithstanding; its exit
// code says whether the day was processed (0), was not due (3) or could not
// be run (anything else, with a line on standard error).
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "tests/programs/game_fixture.h"

namespace {

class NightlyRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // COM1 and a user-information file that is not there: a BBS's run would stop.
    WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFileText(SmallGameSection(), "L", "Inter"));
    WriteFixture(dir.PathOf("user.inf"), "Joe Caller\r\n2400\r\n1\r\n3600\r\n");
    ASSERT_EQ(CreateGame(dir).exit_code, 0);
    ASSERT_TRUE(PathExists(dir.PathOf("korvae.dat")));
    unlink(dir.PathOf("user.inf").c_str());
    WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFileText(SmallGameSection(), "1", "Inter"));
  }
  ProgramRun Run() {
    RunRequest request;
    request.arguments = {"--nightly"};
    request.environment = {{"KORVANE_COM1", "/nonexistent/tty"}};
    return RunProgram(ProgramPath("dailyexec"), dir.path, request);
  }
  ScratchDirectory dir;
};

TEST_F(NightlyRun, ProcessesADueDay) {
  WriteGameDay(dir, 1, DateFromToday(-1));
  ProgramRun run = Run();
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(" Daily Maintenance Program now being run...."), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileText(dir.PathOf("korvadat.txt")), "2\r\n" + DateFromToday(0) + "\r\n");
}

TEST_F(NightlyRun, FindsTheDayNotDue) {
  ProgramRun run = Run();
  EXPECT_EQ(run.exit_code, 3) << run.out << run.err;
  EXPECT_NE(run.out.find(" You are NOT the first person on today"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST_F(NightlyRun, ThatCannotRunSaysSoWithAFailingExitCode) {
  WriteGameDay(dir, 1, DateFromToday(-1));
  const struct {
    const char* what;
    const char* empires;  // the parameter file's; the game has 5
    int exit_code;
  } cases[] = {
      // A BBS's run ends with 0 here, having done nothing.
      {"data bases that do not fit the parameters", "6", 5},
      {"an invalid game parameter", "1", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameSection section = SmallGameSection();
    SetSectionValue(section, "Empires", c.empires);
    WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFileText(section, "1", "Inter"));
    const auto before = FilesOf(dir);
    ProgramRun run = Run();
    EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
    EXPECT_EQ(run.err, "dailyexec --nightly: not run, exit code " + std::to_string(c.exit_code) +
                           "; the lines before say why\n");
    EXPECT_EQ(FilesOf(dir), before);
  }
}

}  // namespace
