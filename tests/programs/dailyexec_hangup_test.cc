// A caller who hangs up while the maintenance run works must not leave the
// game half-advanced: the run completes without him.
#include <gtest/gtest.h>

#include <string>

#include "tests/programs/game_fixture.h"

namespace {

const GameSection kSection = {{"Planets", "10"}, {"Empires", "4"}, {"MapSize", "5"}};

}  // namespace

TEST(DailyexecHangUp, RunCompletesWhenTheCallerIsGoneFromTheStart) {
  ScratchDirectory dir;
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFileText(kSection));
  WriteFixture(dir.PathOf("user.inf"), "Joe Caller\r\n2400\r\nXX\r\n3600\r\n");
  ASSERT_EQ(CreateGame(dir).exit_code, 0);
  WriteFixture(dir.PathOf("korvadat.txt"), "1\r\n01/01/2000\r\n");
  // The caller on standard input and output, already gone: no input at all.
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFileText(kSection, "1", "Fossil"));

  ProgramRun run = RunProgram(ProgramPath("dailyexec"), dir.path);

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("Lost carrier..."), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Abnormal Exit"), std::string::npos) << run.err;
  // Every step ran: the day advanced, the orders were rotated, the
  // standings bulletin was written.
  EXPECT_EQ(ReadFileText(dir.PathOf("korvadat.txt")).substr(0, 3), "2\r\n");
  EXPECT_NE(ReadFileText(dir.PathOf("kvrank.txt")).find("No one is playing yet"), std::string::npos);
}
