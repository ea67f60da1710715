// The BBS's standard drop files as the user-information file: recognised by
// their content, read with CR LF or LF, mapped onto the door settings; the
// game's own five-line file is read as before.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console_capture.h"
#include "door/door_settings.h"
#include "game_directory.h"
#include "model/drop_files.h"
#include "model_door/parameter_file.h"
#include "serial/connection_options.h"

namespace {

// Puts the ending after each line, the last one too, so {"0", "6"} with CR LF becomes
// "0\r\n6\r\n". An empty string still gives a line of its own, which keeps the later ones at their
// numbers.
std::string Lines(const std::vector<std::string>& lines, const char* end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// comm type, handle, baud, BBS, record, real name, handle, security, minutes,
// emulation, node.
std::vector<std::string> Door32(const std::string& type, const std::string& handle,
                                const std::string& minutes = "45", const std::string& alias = "Joe Caller",
                                const std::string& baud = "38400") {
  return {type, handle, baud, "Some BBS 1.0", "7", "Joe Real", alias, "100", minutes, "1", "3"};
}

std::vector<std::string> DoorSys(const std::string& port, const std::string& seconds,
                                 const std::string& alias = "Joe Caller", const std::string& baud = "19200") {
  std::vector<std::string> lines(52, "");
  lines[0] = port;
  lines[1] = baud;
  lines[3] = "2";
  lines[9] = "Joe Real";
  lines[13] = "secret";  // the password line
  lines[17] = seconds;
  lines[18] = "44";
  lines[19] = "GR";
  lines[35] = alias;
  return lines;
}

// The caller's first and last names are on two lines and come out joined as "JOE CALLER". The 30
// is minutes, read as 1800 seconds, and the rate may carry text after its digits: "9600
// BAUD,N,8,1" counts as 9600.
std::vector<std::string> DorInfo(const std::string& port, const std::string& rate = "9600 BAUD,N,8,1") {
  return {"Some BBS", "Sy", "Sop", port, rate, "0", "JOE", "CALLER", "Town", "1", "100", "30", "-1"};
}

// As three BBSes on Linux write them for a telnet caller.
const std::vector<std::string> kWwivDoor32 = {"0", "6", "38400", "WWIV 5.9.0", "3", "Test Caller",
                                              "TESTER", "10", "7080", "1", "1"};
// The ninth line is 120 minutes here, expected as 7200 seconds, while the same line above holds
// 7080 and is expected unchanged. The two samples together pin down how minutes are told from
// seconds.
const std::vector<std::string> kEnvyDoor32 = {"0", "4", "38400", "Envy 0.1-release", "3", "Bob Caller",
                                              "bob", "10", "120", "1", "1"};
// 546 minutes would be 32760 seconds; the expected time is 32400, so this sample also covers the
// upper limit.
const std::vector<std::string> kEnigmaDorInfo = {"Korvane Test BBS", "Tester", "Tester", "COM1", "57600",
                                                 "0", "Tester", "Tester", "Loopback", "2", "255", "546", "-1"};
std::vector<std::string> WwivDoorSys() {
  std::vector<std::string> lines = {"COM1",        "38400",           "8",   "1",        "38400",    "Y",
                                    "N",           "N",               "N",   "Test Caller", "Springfield, IL",
                                    "555-555-5555", "Test Caller",    "X",   "10",       "72",       "12/31/26",
                                    "7080",        "118",             "GR",  "25"};
  // The list above has 21 entries, so it must grow to the full 52 lines before index 35 can be
  // written.
  lines.resize(52, "");
  lines[35] = "TESTER";
  return lines;
}

// One drop file and what must come of it. port_line is mostly chosen to disagree with the file:
// "L" beside a remote caller shows that the drop file makes the call remote, and "1" beside a
// local one that it makes it local.
struct Case {
  const char* what;
  std::vector<std::string> lines;
  const char* port_line;  // line 2 of the parameter file
  UserInfoKind kind;
  std::string settings;  // user, baud, time, local, port, routines
};

// Puts the compared fields into one string, so that a single comparison covers them and a failure
// shows them side by side. Local mode prints as 0 or 1.
std::string Describe(const DoorSettings& s) {
  return "[" + s.UserName + "] baud=" + s.BaudText + " time=" + std::to_string(s.SecondsLeft) +
         " local=" + std::to_string(s.LocalMode) + " port=" + std::to_string(s.CommPort) +
         " routines=" + s.CommRoutines;
}

class DropFileTest : public GameDirectoryTest {
 protected:
  // The base class goes first because it changes into the temporary directory; ranks.txt, which
  // the parameter file names, is then written there. Settings is global and would otherwise keep
  // the values of the test before.
  void SetUp() override {
    GameDirectoryTest::SetUp();
    Settings = DoorSettings{};
    Put("ranks.txt", {});
  }
  // The settings read with a parameter file whose line 2 is port_line and
  // whose routines are the UART's; what was said on the console.
  static std::string Read(const std::string& user_info, const char* port_line) {
    // The third line names drop.sys for every format, so the file's name gives no hint and
    // recognition rests on its content. "Inter" on the seventh line is the configured choice that
    // shows up as routines=Inter unless the drop file changes it.
    std::string parameters = std::string("B\r\n") + port_line + "\r\ndrop.sys\r\nranks.txt\r\n\r\n\r\nInter\r\n";
    Put("KorvaPrm.Txt", Bytes(parameters.begin(), parameters.end()));
    Put("drop.sys", Bytes(user_info.begin(), user_info.end()));
    char program[] = "dailyexec";
    // An argument count of 1 means no options, so the settings come from the two files alone.
    char* argv[] = {program, nullptr};
    CaptureConsole();
    ReadDoorSettings(1, argv);
    return CapturedConsole();
  }
};

// The routines at the end of each expected text show what became of the connection: Modem for a
// socket open in this process, Fossil for handle 0, Inter where the configured routines stay.
TEST_F(DropFileTest, EachKindIsRecognisedAndMappedOntoTheSettings) {
  // A real socket pair is needed because a handle is taken only if it is a socket of this process.
  // Its number is known only at run time, hence the text made from it for the cases.
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  const std::string socket_fd = std::to_string(pair[0]);
  const Case cases[] = {
      {"DOOR32.SYS, local", Door32("0", "0", "45", "Joe Caller", "0"), "1", UserInfoKind::Door32Sys,
       "[Joe Caller] baud=0 time=2700 local=1 port=1 routines=Inter"},
      // "Local" beside a connection's rate is a remote call, where the parameter file says.
      {"DOOR32.SYS, local at 38400", Door32("0", "0"), "1", UserInfoKind::Door32Sys,
       "[Joe Caller] baud=38400 time=2700 local=0 port=1 routines=Inter"},
      {"WWIV's DOOR32.SYS: remote, its time in seconds", kWwivDoor32, "1", UserInfoKind::Door32Sys,
       "[TESTER] baud=38400 time=7080 local=0 port=1 routines=Inter"},
      {"WWIV's DOOR.SYS", WwivDoorSys(), "1", UserInfoKind::DoorSys,
       "[TESTER] baud=38400 time=7080 local=0 port=1 routines=Inter"},
      // Its socket on line 2 is the BBS's own: not a connection of this program.
      {"Envy's DOOR32.SYS: remote", kEnvyDoor32, "1", UserInfoKind::Door32Sys,
       "[bob] baud=38400 time=7200 local=0 port=1 routines=Inter"},
      {"ENiGMA's DORINFO1.DEF: a bare rate", kEnigmaDorInfo, "L", UserInfoKind::DorInfo,
       "[Tester Tester] baud=57600 time=32400 local=0 port=1 routines=Inter"},
      {"DOOR32.SYS, serial COM2", Door32("1", "2"), "L", UserInfoKind::Door32Sys,
       "[Joe Caller] baud=38400 time=2700 local=0 port=2 routines=Inter"},
      {"DOOR32.SYS, a socket of this program", Door32("2", socket_fd), "L", UserInfoKind::Door32Sys,
       "[Joe Caller] baud=38400 time=2700 local=0 port=1 routines=Modem"},
      // The BBS's own number for it, not a socket here: the routines as configured.
      {"DOOR32.SYS, no socket here", Door32("2", "999"), "L", UserInfoKind::Door32Sys,
       "[Joe Caller] baud=38400 time=2700 local=0 port=1 routines=Inter"},
      {"DOOR32.SYS, socket on standard input", Door32("2", "0"), "2", UserInfoKind::Door32Sys,
       "[Joe Caller] baud=38400 time=2700 local=0 port=2 routines=Fossil"},
      // -1: the door connects to the BBS, as the command line says.
      {"DOOR32.SYS, connect back", Door32("2", "-1", " 546 "), "1", UserInfoKind::Door32Sys,
       "[Joe Caller] baud=38400 time=32400 local=0 port=1 routines=Inter"},
      {"DOOR32.SYS without a handle", Door32("2", socket_fd, "45", ""), "1", UserInfoKind::Door32Sys,
       "[Joe Real] baud=38400 time=2700 local=0 port=1 routines=Modem"},
      {"DOOR.SYS, local", DoorSys("COM0:", "2640", "Joe Caller", "0"), "1", UserInfoKind::DoorSys,
       "[Joe Caller] baud=0 time=2640 local=1 port=1 routines=Inter"},
      {"DOOR.SYS, COM0: at 19200", DoorSys("COM0:", "2640"), "1", UserInfoKind::DoorSys,
       "[Joe Caller] baud=19200 time=2640 local=0 port=1 routines=Inter"},
      {"DOOR.SYS, COM2, minutes only", DoorSys("com2:", ""), "L", UserInfoKind::DoorSys,
       "[Joe Caller] baud=19200 time=2640 local=0 port=2 routines=Inter"},
      {"DOOR.SYS without an alias", DoorSys("COM1:", "600", ""), "L", UserInfoKind::DoorSys,
       "[Joe Real] baud=19200 time=600 local=0 port=1 routines=Inter"},
      {"DORINFO1.DEF, local", DorInfo("COM0", "0 BAUD"), "1", UserInfoKind::DorInfo,
       "[JOE CALLER] baud=0 time=1800 local=1 port=1 routines=Inter"},
      {"DORINFO1.DEF, COM0 at 9600", DorInfo("COM0"), "1", UserInfoKind::DorInfo,
       "[JOE CALLER] baud=9600 time=1800 local=0 port=1 routines=Inter"},
      {"DORINFO1.DEF, COM1", DorInfo("COM1"), "L", UserInfoKind::DorInfo,
       "[JOE CALLER] baud=9600 time=1800 local=0 port=1 routines=Inter"},
      // Eleven lines, but line 1 is a name: the game's own file.
      {"the game's own file", {"2", "38400", "x", "600", "L", "", "", "", "", "", ""}, "1",
       UserInfoKind::GameFile, "[2] baud=38400 time=600 local=1 port=1 routines=Inter"},
  };
  for (const Case& c : cases) {
    for (const char* end : {"\r\n", "\n"}) {
      // The second character tells the endings apart: it is the line feed in "\r\n" and the
      // terminating zero in "\n".
      SCOPED_TRACE(std::string(c.what) + (end[1] ? ", CR LF" : ", LF"));
      EXPECT_EQ(RecogniseUserInfo(c.lines), c.kind);
      // Cleared before each read, so that a field the reader leaves alone cannot pass with the
      // value of the case before.
      Settings = DoorSettings{};
      std::string console = Read(Lines(c.lines, end), c.port_line);
      EXPECT_EQ(Describe(Settings), c.settings);
      // The cases cut to the 32400 limit are exempt from the check for silence; each of the others
      // must be read without a word on the console.
      if (c.settings.find("32400") == std::string::npos) {
        EXPECT_EQ(console, "");
      }
    }
  }
  // Closed only after the loop, since the cases with socket_fd need the descriptor to be an open
  // socket while they run.
  close(pair[0]);
  close(pair[1]);
}

// Goes through the order of precedence: first the drop file alone supplies the descriptor and is
// named as its source, then --socket-fd replaces it. The 12 is only compared as a number, so
// nothing has to be open under it.
TEST_F(DropFileTest, ASocketHandleIsTheConnectionUnlessTheCommandLineNamesOne) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  Read(Lines(Door32("2", std::to_string(pair[1])), "\r\n"), "1");
  ConnectionChoice choice = ChosenConnection();
  EXPECT_EQ(choice.SocketFd, pair[1]);
  EXPECT_EQ(choice.Source, "DOOR32.SYS");
  char program[] = "door", option[] = "--socket-fd", fd[] = "12";
  char* argv[] = {program, option, fd, nullptr};
  ReadConnectionOptions(3, argv);
  EXPECT_EQ(ChosenConnection().SocketFd, 12);
  // The choice outlives a single test. Reading an argument list without options and setting the
  // drop file's socket to -1 keep both descriptors from reaching the tests that follow.
  ReadConnectionOptions(1, argv);
  SetDropFileSocket(-1, "");
  close(pair[0]);
  close(pair[1]);
}

TEST_F(DropFileTest, ATimeThatIsNoNumberNamesItsLine) {
  // The failure ends the program: a death test, the console on stderr.
  auto read_on_stderr = [] {
    // Descriptor 2 is standard error, the stream EXPECT_EXIT matches its pattern against.
    ConsoleOpenPlain(-1, 2);
    Read(Lines(Door32("2", "5", "lots"), "\r\n"), "1");
  };
  // The program is expected to end with code 0 even for this failure, so only the message tells it
  // from a normal end. "lots" stands in the minutes, the ninth entry of Door32.
  EXPECT_EXIT(read_on_stderr(), ::testing::ExitedWithCode(0),
              "user time, \"lots\" is invalid\r\n Check the ninth line of: \"drop.sys\"");
}

}  // namespace
