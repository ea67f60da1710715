// scripts/door32-wrapper.sh, the script a BBS runs for each call: from its
// DOOR32.SYS drop file it writes the user-information file, then runs
// dailyexec and gameplay in the game directory with the connection option.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/harness/program_runner.h"
#include "tests/harness/scratch_files.h"
#include "tests/programs/game_fixture.h"

namespace {

const std::string kWrapper = std::string(KORVANE_SOURCE_DIR) + "/scripts/door32-wrapper.sh";

// Lines 1 to 11: telnet, socket 5, rate, BBS, record, real name, handle,
// security, minutes left, emulation, node.
std::string Door32Sys(const std::string& minutes_left) {
  return CrLfLines({"2", "5", "38400", "Test BBS", "7", "Joe Real", "Joe Caller", "100", minutes_left, "1", "1"});
}

class Door32Wrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string parameters = ParameterFileText(SmallGameSection());
    parameters.replace(parameters.find("user.inf"), 8, "door.inf");
    WriteFixture(game_.PathOf("KorvaPrm.Txt"), parameters);
    WriteFixture(game_.PathOf("door.inf"), "Joe Caller\r\n38400\r\n\r\n3600\r\n");
    ASSERT_EQ(CreateGame(game_).exit_code, 0);
    ASSERT_EQ(symlink(ProgramPath("dailyexec").c_str(), game_.PathOf("dailyexec").c_str()), 0);
    // gameplay as far as the script is concerned: it notes how it was started.
    WriteFixture(game_.PathOf("gameplay"), "#!/bin/sh\necho \"$@\" > gameplay-arguments.txt\n");
    chmod(game_.PathOf("gameplay").c_str(), 0755);
  }

  // The BBS starts the script in its node directory, naming the drop file there.
  ProgramRun RunWrapper(const std::string& minutes_left) {
    WriteFixture(node_.PathOf("DOOR32.SYS"), Door32Sys(minutes_left));
    RunRequest request;
    request.arguments = {game_.path, "DOOR32.SYS", "--socket-fd", "5"};
    request.timeout_seconds = 20;
    return RunProgram(kWrapper, node_.path, request);
  }

  ScratchDirectory game_;
  ScratchDirectory node_;
};

TEST_F(Door32Wrapper, WritesTheUserInformationThenRunsDailyexecAndGameplay) {
  ProgramRun run = RunWrapper("45");
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(ReadFileText(game_.PathOf("door.inf")), "Joe Caller\r\n38400\r\n\r\n2700\r\n");
  EXPECT_NE(run.out.find(" You are NOT the first person on today"), std::string::npos)
      << "dailyexec read it: " << run.out;
  EXPECT_EQ(ReadFileText(game_.PathOf("gameplay-arguments.txt")), "KorvaPrm.Txt --socket-fd 5\n");
}

TEST_F(Door32Wrapper, GameplayIsNotStartedWhenDailyexecFails) {
  unlink(game_.PathOf("KorvaPrm.Txt").c_str());
  ProgramRun run = RunWrapper("45");
  EXPECT_EQ(run.exit_code, 4) << "dailyexec's missing parameter file";
  EXPECT_FALSE(PathExists(game_.PathOf("gameplay-arguments.txt")));
}

TEST_F(Door32Wrapper, TakesLineNineAsDecimalMinutesOnly) {
  struct Case {
    std::string minutes_left;
    std::string seconds_left;  // empty: refused
  } cases[] = {
      {"045", "2700"},  // not octal
      {"0", "0"},
      {"12345678901234567890", "59999940"},  // beyond anything the game takes
      {"", ""},
      {"-5", ""},
      {"a[$(touch pwned)]", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line 9: " + c.minutes_left);
    unlink(game_.PathOf("gameplay-arguments.txt").c_str());
    WriteFixture(game_.PathOf("door.inf"), "before\r\n");
    ProgramRun run = RunWrapper(c.minutes_left);
    if (c.seconds_left.empty()) {
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_NE(run.err.find("line 9 of " + node_.PathOf("DOOR32.SYS") + " is not a number of minutes"),
                std::string::npos)
          << run.err;
      EXPECT_EQ(ReadFileText(game_.PathOf("door.inf")), "before\r\n");
      EXPECT_FALSE(PathExists(game_.PathOf("gameplay-arguments.txt")));
    } else {
      EXPECT_EQ(ReadFileText(game_.PathOf("door.inf")), "Joe Caller\r\n38400\r\n\r\n" + c.seconds_left + "\r\n");
    }
    EXPECT_FALSE(PathExists(game_.PathOf("pwned")) || PathExists(node_.PathOf("pwned")));
  }
}

}  // namespace
