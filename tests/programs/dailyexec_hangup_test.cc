// A caller who hangs up while the maintenance run works must not leave the
// game half-advanced: the run completes without him.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/program_runner.h"
#include "tests/harness/scratch_files.h"

namespace {

const char kSection[] = ":KORVA\r\nPlanets=10\r\nEmpires=4\r\nMapSize=5\r\n";

std::string ParameterFile(const char* port, const char* routines) {
  return std::string("Test BBS\r\n") + port + "\r\nuser.inf\r\nkvrank.txt\r\n\r\n\r\n" +
         routines + "\r\nNOFLO\r\n" + kSection;
}

}  // namespace

TEST(DailyexecHangUp, RunCompletesWhenTheCallerIsGoneFromTheStart) {
  ScratchDirectory dir;
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFile("L", "Inter"));
  WriteFixture(dir.PathOf("user.inf"), "Joe Caller\r\n2400\r\nXX\r\n3600\r\n");
  RunRequest seeded;
  seeded.environment = {{"KORVANE_SEED", "7"}};
  ASSERT_EQ(RunProgram(ProgramPath("gameinit"), dir.path, seeded).exit_code, 0);
  WriteFixture(dir.PathOf("korvadat.txt"), "1\r\n01/01/2000\r\n");
  // The caller on standard input and output, already gone: no input at all.
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFile("1", "Fossil"));

  ProgramRun run = RunProgram(ProgramPath("dailyexec"), dir.path);

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("Lost carrier..."), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Abnormal Exit"), std::string::npos) << run.err;
  // Every step ran: the day advanced, the orders were rotated, the
  // standings bulletin was written.
  EXPECT_EQ(ReadFileText(dir.PathOf("korvadat.txt")).substr(0, 3), "2\r\n");
  EXPECT_NE(ReadFileText(dir.PathOf("kvrank.txt")).find("No one is playing yet"), std::string::npos);
}
