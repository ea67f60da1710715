// socat plays the BBS: it answers a telnet caller on a TCP port and hands him
// to a door the way each comm-routines family expects (a modem's pty, the
// door's standard input and output on a pty, a socket passed by number).
// Debian's telnet client is the caller.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/serial/bbs_call.h"
#include "tests/harness/child_process.h"
#include "tests/harness/fd_io.h"
#include "tests/harness/program_runner.h"
#include "tests/harness/scratch_files.h"

namespace {

const std::string kProbe = ProgramPath("serial_door_probe");

// How the door meets the caller: started by the BBS on its standard input
// and output or on a socket; started by the test on the pty the BBS made as a
// modem line, held open as a modem keeps its line; or started by the test and
// connecting back to a port the BBS listens on for it.
enum class DoorStart { ByBbs, OnModemLine, ConnectingBack };

struct Family {
  const char* name;
  std::string door_address;  // socat's second address
  DoorStart start;
};

struct ModemLine {
  int hold = -1;
  explicit ModemLine(const std::string& link) {
    for (int i = 0; i < 100 && hold < 0; ++i) {
      hold = open(link.c_str(), O_RDWR | O_NOCTTY);
      if (hold < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~ModemLine() {
    if (hold >= 0) close(hold);
  }
};

// A door the test starts itself.
struct Door {
  std::optional<ModemLine> line;
  ChildProcess process;
  bool started = false;

  Door(const Family& family, Call& call, const std::string& modem_link, int back_port) {
    if (family.start == DoorStart::OnModemLine) {
      line.emplace(modem_link);
      setenv("KORVANE_COM1", modem_link.c_str(), 1);
      process = Exec({kProbe, "Inter"}, -1, -1);
      unsetenv("KORVANE_COM1");
      started = true;
    } else if (family.start == DoorStart::ConnectingBack) {
      std::string address = "127.0.0.1:" + std::to_string(back_port);
      ReadUntil(call.bbs.err_fd, "listening on AF=2 " + address);
      process = Exec({kProbe, "Modem", "--connect", address}, -1, -1);
      started = true;
    }
  }
};

class BbsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"KORVANE_SOCKET_FD", "KORVANE_CONNECT", "KORVANE_COM1"}) unsetenv(name);
    back_port_ = FreePort();
    families_ = {
        {"Inter", "PTY,link=" + ModemLink() + ",rawer,wait-slave", DoorStart::OnModemLine},
        {"Fossil", "EXEC:" + kProbe + " Fossil,pty,setsid,ctty", DoorStart::ByBbs},
        {"Modem, socket passed", "EXEC:" + kProbe + " Modem --socket-fd 3,fdin=3,fdout=3", DoorStart::ByBbs},
        {"Modem, connecting back", "TCP-LISTEN:" + std::to_string(back_port_) + ",bind=127.0.0.1,reuseaddr",
         DoorStart::ConnectingBack},
    };
  }
  std::string ModemLink() const { return dir_.PathOf("com1"); }

  ScratchDirectory dir_;
  int back_port_ = 0;
  std::vector<Family> families_;
};

TEST_F(BbsEndToEnd, ACallerTypesALineThroughEachFamily) {
  for (const Family& family : families_) {
    Call call(family.door_address);
    Door door(family, call, ModemLink(), back_port_);
    std::string screen = ReadUntil(call.screen, "Type a line: ");
    WriteAll(call.keyboard, "hellx\x7fo there\n");  // telnet sends the Enter as CR LF
    screen += ReadUntil(call.screen, "You typed: hello there\n");
    EXPECT_NE(screen.find("Korvane serial probe\nType a line: hellx\bo there\nYou typed: hello there\n"),
              std::string::npos)
        << family.name << ": " << screen;
    if (door.started) {
      ChildResult result = WaitChild(door.process, 5000);
      EXPECT_EQ(result.exit_code, 0) << family.name;
      EXPECT_EQ(result.err, "") << family.name;
    }
    door.line.reset();
    auto [telnet, socat] = call.End();
    EXPECT_FALSE(telnet.timed_out || socat.timed_out) << family.name;
    EXPECT_EQ(screen.find("Fossil"), std::string::npos) << "local lines reached the caller";
    if (family.name == std::string("Fossil")) {
      EXPECT_NE(socat.err.find(" Fossil Open: No Flow Control in use"), std::string::npos);
    }
  }
}

TEST_F(BbsEndToEnd, ACallerWhoHangsUpEndsTheDoorPromptly) {
  for (const Family& family : families_) {
    Call call(family.door_address);
    Door door(family, call, ModemLink(), back_port_);
    ReadUntil(call.screen, "Type a line: ");
    door.line.reset();
    auto [telnet, socat] = call.End(true);
    EXPECT_FALSE(socat.timed_out) << family.name;
    // The door's standard error is the BBS's, unless the test started it.
    std::string door_lines = socat.err;
    if (door.started) {
      ChildResult result = WaitChild(door.process, 5000);
      EXPECT_FALSE(result.timed_out) << family.name;
      EXPECT_EQ(result.exit_code, 3) << family.name;
      door_lines = result.err;
    }
    EXPECT_NE(door_lines.find("probe: carrier lost"), std::string::npos) << family.name << door_lines;
  }
}

}  // namespace
