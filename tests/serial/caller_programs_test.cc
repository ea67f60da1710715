// dailyexec, the program that serves every caller first, run by a BBS through
// each comm-routines family: the caller gets exactly the program's text and
// the local lines stay on the local side.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "tests/harness/child_process.h"
#include "tests/harness/fd_io.h"
#include "tests/harness/listening_socket.h"
#include "tests/harness/program_runner.h"
#include "tests/harness/pty_pair.h"
#include "tests/harness/scratch_files.h"
#include "tests/programs/game_fixture.h"

namespace {

// A game created today: this caller is not the first of the day.
const char kNotFirst[] = "\r\n You are NOT the first person on today, no need to run exec...\r\n\r\n";

// Gives each test its own directory holding a game that is already created, so a test has only to
// choose the routines and supply the connection.
class CallerPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteCallFiles(dir_, ParameterFileText(SmallGameSection()));
    ASSERT_EQ(CreateGame(dir_).exit_code, 0);
  }
  // Rewrites the parameter file with another family's name. It must come before the program is
  // started, and it leaves the game made in SetUp as it is.
  void UseRoutines(const std::string& routines) {
    WriteFixture(dir_.PathOf("KorvaPrm.Txt"), ParameterFileText(SmallGameSection(), "1", routines));
  }
  // Removes the connection variables a developer's shell may hold, since an inherited one could
  // supply a connection the test did not choose. A test that needs one puts it in the request's
  // environment afterwards.
  RunRequest Request(std::vector<std::string> arguments = {}) {
    RunRequest request;
    request.arguments = std::move(arguments);
    request.unset = {"KORVANE_COM1", "KORVANE_SOCKET_FD", "KORVANE_CONNECT", "KORVANE_LOCAL_LOG"};
    request.timeout_seconds = 20;
    return request;
  }
  ScratchDirectory dir_;
};

TEST_F(CallerPrograms, UartFamilyOnAModemPty) {
  UseRoutines("Inter");
  PtyPair modem;
  RunRequest request = Request();
  request.environment = {{"KORVANE_COM1", modem.slave_path}};
  ProgramRun run = RunProgram(ProgramPath("dailyexec"), dir_.path, request);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(ReadQuiet(modem.master), kNotFirst);
  EXPECT_NE(run.out.find(kNotFirst), std::string::npos) << "the sysop's snooping copy";
}

TEST_F(CallerPrograms, FossilFamilyOnACallersCookedPty) {
  UseRoutines("Fossil");
  PtyPair caller;
  struct termios before {};
  tcgetattr(caller.slave, &before);
  std::string path = dir_.path;
  // This family talks to the caller on standard input and output, so the pty's slave side takes
  // the place of both. The child closes its copy of the master, which belongs to the caller's
  // side.
  ChildProcess door = StartChild(
      [path] {
        // 126 marks a failed change of directory and 127 a failed exec, so the exit code tells
        // them apart from the program's own failures.
        if (chdir(path.c_str()) != 0) return 126;
        std::string program = ProgramPath("dailyexec");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        return 127;
      },
      caller.slave, caller.slave, {caller.master});
  EXPECT_EQ(ReadUntil(caller.master, kNotFirst), kNotFirst) << "raw: no CR added before LF, no echo";
  ChildResult result = WaitChild(door);
  EXPECT_EQ(result.exit_code, 0);
  // Position 0 means that no other local line came before this one.
  EXPECT_EQ(result.err.find(" Fossil Open: No Flow Control in use\r\n"), 0u) << result.err;
  EXPECT_NE(result.err.find("De initialised Fossil Driver"), std::string::npos);
  EXPECT_EQ(ReadQuiet(caller.master, 100), "") << "nothing more reached the caller";
  struct termios after {};
  tcgetattr(caller.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST_F(CallerPrograms, ModemFamilyOnASocketPassedByNumber) {
  UseRoutines("Modem");
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  ProgramRun run =
      RunProgram(ProgramPath("dailyexec"), dir_.path, Request({"KorvaPrm.Txt", "--socket-fd", std::to_string(pair[0])}));
  // The end of the connection reaches pair[1] only when every copy of pair[0] is closed, the
  // test's own included.
  close(pair[0]);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  // The marker never arrives, so the read goes on to the end of the connection or the 2000 ms
  // limit and returns all that was sent.
  EXPECT_EQ(ReadUntil(pair[1], "never sent", 2000), kNotFirst) << "and then the end of the connection";
  close(pair[1]);
}

TEST_F(CallerPrograms, ModemFamilyConnectingBackToTheBbs) {
  UseRoutines("Modem");
  int port = 0;
  int listener = ListenOnLoopback(port);
  ASSERT_GE(listener, 0);
  RunRequest request = Request();
  request.environment = {{"KORVANE_CONNECT", "127.0.0.1:" + std::to_string(port)}};
  ProgramRun run = RunProgram(ProgramPath("dailyexec"), dir_.path, request);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  // The program has already ended by now. The listening socket's queue completed its connection
  // and kept the bytes, so accepting this late loses nothing.
  int peer = accept(listener, nullptr, nullptr);
  EXPECT_EQ(ReadUntil(peer, "never sent", 2000), kNotFirst);
  close(peer);
  close(listener);
}

TEST_F(CallerPrograms, ConnectionMistakesEndTheProgramWithExitCode1) {
  UseRoutines("Modem");
  struct Case {
    std::vector<std::string> arguments;
    std::string lines;
  } cases[] = {
      {{"KorvaPrm.Txt", "--socket"}, "Unknown option on the command line: --socket\r\n"},
      {{"KorvaPrm.Txt"},
       " No connection given: use --socket-fd or --connect, or KORVANE_SOCKET_FD or KORVANE_CONNECT\r\n"
       "Modem driver is not installed!  Aborting program!\r\n"},
  };
  // The second case relies on Request clearing the variables: an inherited descriptor or address
  // would count as a connection.
  for (const Case& c : cases) {
    ProgramRun run = RunProgram(ProgramPath("dailyexec"), dir_.path, Request(c.arguments));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find(c.lines), std::string::npos) << run.out;
  }
}

}  // namespace
