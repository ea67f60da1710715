// With the caller on standard input and output, the sysop's console lines
// (the parameter reader's reports among them) go to standard error: the
// caller's channel carries the call and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "tests/programs/game_fixture.h"

namespace {

// No game section keys: every parameter is reported as taking its default.
std::string ParameterFile(const char* port) { return ParameterFileText({}, port, "Fossil"); }

class StdioCallerConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFile("L"));
    WriteFixture(dir.PathOf("user.inf"), "Joe Caller\r\n2400\r\nXX\r\n3600\r\n");
    ASSERT_EQ(RunProgram(ProgramPath("gameinit"), dir.path).exit_code, 0);
  }
  ScratchDirectory dir;
};

}  // namespace

TEST_F(StdioCallerConsoleTest, ReportsGoToStandardErrorAndTheCallToTheCaller) {
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFile("1"));
  RunRequest caller;
  caller.steps = {{"no need to run exec...", ""}};  // the caller stays until then
  ProgramRun run = RunProgram(ProgramPath("dailyexec"), dir.path, caller);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "\r\n You are NOT the first person on today, no need to run exec...\r\n\r\n");
  EXPECT_NE(run.err.find("Numeric Parameter \"PLANETS=\" not found."), std::string::npos) << run.err;
}

TEST_F(StdioCallerConsoleTest, ALocalCallKeepsTheConsoleOnStandardOutput) {
  // Line 2 says COM1, the user-information override says local.
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFile("1"));
  WriteFixture(dir.PathOf("user.inf"), "Joe Caller\r\n2400\r\nXX\r\n3600\r\nL\r\n");
  ProgramRun run = RunProgram(ProgramPath("dailyexec"), dir.path);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("Numeric Parameter \"PLANETS=\" not found."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" You are NOT the first person on today"), std::string::npos) << run.out;
}
