// A door whose console nobody watches (a socket door: the BBS keeps its
// standard output to itself) keeps its start-up errors in the local log
// named on the command line.
#include <gtest/gtest.h>

#include <string>

#include "tests/programs/game_fixture.h"

TEST(LocalLog, KeepsTheStartUpErrorsOfASocketDoor) {
  ScratchDirectory dir;
  WriteCallFiles(dir, ParameterFileText(SmallGameSection(), "1", "Modem"));
  WriteGameDay(dir, 1, DateFromToday(0));
  WriteFixture(dir.PathOf("kvrank.txt"), "");
  RunRequest request;
  request.arguments = {"--local-log", dir.PathOf("door.log")};
  request.unset = {"KORVANE_SOCKET_FD", "KORVANE_CONNECT", "KORVANE_LOCAL_LOG"};
  ProgramRun run = RunProgram(ProgramPath("dailyexec"), dir.path, request);
  EXPECT_EQ(run.exit_code, 1);
  const std::string expected =
      " No connection given: use --socket-fd or --connect, or KORVANE_SOCKET_FD or KORVANE_CONNECT\r\n"
      "Modem driver is not installed!  Aborting program!\r\n";
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(ReadFileText(dir.PathOf("door.log")), expected);
}
