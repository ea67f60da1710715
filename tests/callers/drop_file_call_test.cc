// Calls whose user-information file is a BBS's standard drop file: the file
// says where the caller is, whatever the parameter file's port and routines
// (here a local port and the UART routines): a DOOR32.SYS socket handle, a
// DOOR.SYS serial port, and comm type 0 or COM0 for a local call.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/harness/fd_io.h"
#include "tests/harness/program_runner.h"
#include "tests/programs/game_fixture.h"

namespace {

const char kDialogue[] =
    "\r\n"
    " Caller dialogue for Joe Caller\r\n"
    " \r\n"
    "Command<-[H],L,Q->?";

// A local call has the rate 0, as BBSes write it.
std::string Door32Sys(int comm_type, int handle) {
  return CrLfLines({std::to_string(comm_type), std::to_string(handle), comm_type == 0 ? "0" : "38400", "Some BBS", "7", "Joe Real",
                    "Joe Caller", "100", "45", "1", "1"});
}

std::string DoorSys(const std::string& port) {
  std::vector<std::string> lines(52, "");
  lines[0] = port;
  lines[1] = port == "COM0:" ? "0" : "38400";
  lines[9] = "Joe Real";
  lines[17] = "2700";
  lines[35] = "Joe Caller";
  return CrLfLines(lines);
}

std::string DorInfo(const std::string& port) {
  const std::string rate = port == "COM0" ? "0 BAUD" : "38400 BAUD,N,8,1";
  return "Some BBS\nSy\nSop\n" + port + "\n" + rate + "\n0\nJoe\nCaller\nTown\n1\n100\n45\n-1\n";
}

// The line's own connection option is not given: the drop file names it.
void ConfigureAsLocalUart(CallerLine& line) {
  line.options.clear();
  line.comm_port = "L";
  line.comm_routines = "Inter";
}

// A call with this drop file as the user-information file, up to the
// dialogue's first prompt, then a hang-up; local_screen, when given, gets
// the run's local screen.
void CallToTheDialogue(CallerLine& line, const std::string& drop_file, std::string* local_screen = nullptr) {
  CallerGame game(line);
  WriteFixture(game.dir.PathOf("user.inf"), drop_file);
  DoorRun door(DialogueDoorPath(), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  EXPECT_EQ(ReadUntil(line.screen, kDialogue), kDialogue) << door.LocalScreen();
  line.HangUp();
  EXPECT_EQ(door.Wait().exit_code, 0);
  if (local_screen) *local_screen = door.LocalScreen();
}

// A DOOR32.SYS whose handle is a live socket pair's end, a DOOR.SYS whose
// COM1 is a pty (KORVANE_COM1).
TEST(DropFileCall, TheDropFileSaysWhereTheCallerIs) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  for (CallerFamily family : {CallerFamily::SocketPassed, CallerFamily::ModemPty}) {
    SCOPED_TRACE(FamilyName(family));
    CallerLine line(family);
    const std::string drop_file =
        family == CallerFamily::SocketPassed ? Door32Sys(2, line.door_keeps.at(0)) : DoorSys("COM1:");
    ConfigureAsLocalUart(line);
    ASSERT_NO_FATAL_FAILURE(CallToTheDialogue(line, drop_file));
  }
}

// The installed example parameter file names Fossil; a DOOR32.SYS socket
// still puts the caller on the socket, and the door's standard output and
// error (one file, as a BBS that logs its doors) get the local screen.
TEST(DropFileCall, ASocketFromTheDropFileGivesStandardOutputBackToTheConsole) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  CallerLine line(CallerFamily::SocketPassed);
  const std::string drop_file = Door32Sys(2, line.door_keeps.at(0));
  line.options.clear();
  line.comm_routines = "Fossil";
  line.door_stderr_is_stdout = true;
  std::string local;
  ASSERT_NO_FATAL_FAILURE(CallToTheDialogue(line, drop_file, &local));
  EXPECT_NE(local.find(" Caller dialogue for Joe Caller"), std::string::npos) << local;
  EXPECT_NE(local.find("Data saved after Abnormal Exit! "), std::string::npos) << local;
}

// A connection on the command line is the caller's, whatever line 7 says.
TEST(DropFileCall, AConnectionOnTheCommandLineWinsOverLineSeven) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  for (CallerFamily family : {CallerFamily::TcpConnect, CallerFamily::SocketPassed}) {
    SCOPED_TRACE(FamilyName(family));
    CallerLine line(family);
    line.comm_routines = "Fossil";
    ASSERT_NO_FATAL_FAILURE(CallToTheDialogue(line, "Joe Caller\r\n38400\r\n1\r\n3600\r\n"));
  }
}

// WWIV writes comm type 0 for every call, beside the connection's rate, and
// gives the door a pty: the caller gets a remote call on it, not the sysop's
// console, with WWIV's line 9 read as seconds.
TEST(DropFileCall, WwivsDoor32SysIsARemoteCallOnThePty) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  CallerLine line(CallerFamily::StdioPty);
  CallerGame game(line);
  WriteFixture(game.dir.PathOf("user.inf"),
               CrLfLines({"0", "6", "38400", "WWIV 5.9.0", "3", "Test Caller", "TESTER", "10", "150", "1", "1"}));
  DoorRun door(DialogueDoorPath(), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  CallScreen call{line};
  // 150 seconds round up to 3 minutes: the time warning comes at once.
  EXPECT_TRUE(call.WaitFor(" Caller dialogue for TESTER\r\n")) << call.seen << door.LocalScreen();
  EXPECT_TRUE(call.WaitFor("   Warning...... You have less than 3 Minutes left!\r\n")) << call.seen;
  EXPECT_EQ(call.seen.find("local screen"), std::string::npos) << call.seen;
  line.HangUp();
  EXPECT_EQ(door.Wait().exit_code, 0);
}

// dailyexec on a parameter file that names COM1 (no such device here): the
// drop file's local call is run at the console.
TEST(DropFileCall, ALocalCallFromEachKindOfDropFile) {
  const struct {
    const char* what;
    std::string drop_file;
  } cases[] = {
      {"DOOR32.SYS comm type 0", Door32Sys(0, 0)},
      {"DOOR.SYS COM0:", DoorSys("COM0:")},
      {"DORINFO1.DEF COM0, LF line ends", DorInfo("COM0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFileText(SmallGameSection(), "1", "Inter"));
    WriteFixture(dir.PathOf("user.inf"), c.drop_file);
    ASSERT_EQ(CreateGame(dir).exit_code, 0);
    RunRequest request;
    request.environment = {{"KORVANE_COM1", "/nonexistent/tty"}};
    ProgramRun run = RunProgram(ProgramPath("dailyexec"), dir.path, request);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(" You are NOT the first person on today"), std::string::npos) << run.out;
  }
}

// As a BBS runs the door: started in some directory of its own, the game
// directory and the node's drop file named on the command line, one
// parameter file for every node.
TEST(DropFileCall, TheGameDirectoryAndTheNodesDropFileFromTheCommandLine) {
  ScratchDirectory game, node, start;
  WriteFixture(game.PathOf("KorvaPrm.Txt"), ParameterFileText(SmallGameSection(), "1", "Inter"));
  WriteFixture(game.PathOf("user.inf"), "Joe Caller\r\n2400\r\n1\r\n3600\r\n");
  ASSERT_EQ(CreateGame(game).exit_code, 0);
  unlink(game.PathOf("user.inf").c_str());
  WriteFixture(node.PathOf("DOOR32.SYS"), Door32Sys(0, 0));
  RunRequest request;
  request.arguments = {"--game-dir", game.path, "--user-info", node.PathOf("DOOR32.SYS")};
  request.environment = {{"KORVANE_COM1", "/nonexistent/tty"}};
  ProgramRun run = RunProgram(ProgramPath("dailyexec"), start.path, request);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(" You are NOT the first person on today"), std::string::npos) << run.out;
  EXPECT_EQ(ListDirectory(start.path), std::vector<std::string>{});

  request.arguments = {"--game-dir", node.PathOf("none")};
  run = RunProgram(ProgramPath("dailyexec"), start.path, request);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "Cannot use the game directory \"" + node.PathOf("none") + "\": No such file or directory\r\n");
}

}  // namespace
