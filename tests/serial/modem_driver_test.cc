/*
 * Exercises the modem family behind the global Comm over real sockets, with the test holding the
 * caller's end. The command line or the environment must name the connection before OpenPort,
 * which is the call that takes up the socket or connects. Options, environment and Comm all belong
 * to the process, so the fixture resets them around each test. ExpectTelnetCaller is the
 * conversation that each way of connecting has to pass, and misuse that ends the program runs
 * inside EXPECT_EXIT, in a child process.
 */
#include "serial/modem_driver.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "serial/comm_driver.h"
#include "serial/connection_options.h"
#include "tests/harness/comm_io.h"
#include "tests/harness/fd_io.h"
#include "tests/harness/listening_socket.h"
#include "tests/harness/scratch_files.h"

namespace {

void UseCommandLine(std::vector<std::string> args) {
  // Two leading arguments stand before the options, as on a real command line. The final nullptr
  // ends argv as main's does and is not counted in the size passed.
  args.insert(args.begin(), {"gameplay", "KorvaPrm.Txt"});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ReadConnectionOptions(static_cast<int>(args.size()), argv.data());
}

class ModemDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // A variable inherited from the shell running the tests could supply a connection, and the "No
    // connection given" case needs there to be none.
    unsetenv("KORVANE_SOCKET_FD");
    unsetenv("KORVANE_CONNECT");
    UseCommandLine({});
    InitCommDrivers();
    SelectCommRoutines("M");
  }
  void TearDown() override {
    UseCommandLine({});
    unsetenv("KORVANE_CONNECT");
  }
};

// Telnet from the client is taken out, Enter is one CR, DEL is backspace; a
// 255 sent goes out doubled and the door negotiates nothing by itself.
void ExpectTelnetCaller(int peer) {
  // Silence has to be checked first, since later output would hide a negotiation sent at opening.
  EXPECT_EQ(ReadQuiet(peer, 100), "") << "nothing is sent before the program writes";
  // Both negotiations and the window size report vanish, CR NUL and CR LF each shrink to CR, the
  // doubled 255 becomes one and DEL becomes 8. That leaves a, b, CR, c, d, CR, 255, 8, e: the 9
  // bytes read below. The literal is split so that \x03 does not take in the letters after it.
  static const char kTyped[] =
      "\xff\xfd\x01\xff\xfb\x03" "ab\r\0" "cd\r\n\xff\xff\x7f" "\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0" "e";
  // The explicit length keeps the NULs inside the text and leaves out the terminator.
  WriteAll(peer, std::string(kTyped, sizeof kTyped - 1));
  EXPECT_EQ(ReadFromComm(9), "ab\rcd\r\xff\b" "e");
  SendToComm("\xb3 menu \xff!\r\n");
  EXPECT_EQ(ReadUntil(peer, "!\r\n"), "\xb3 menu \xff\xff!\r\n");
}

TEST_F(ModemDriver, TalksTelnetOverAnInheritedSocket) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  UseCommandLine({"--socket-fd", std::to_string(pair[0])});
  Comm.OpenPort();
  ExpectTelnetCaller(pair[1]);
  Comm.ClosePort();
  EXPECT_EQ(ReadQuiet(pair[1], 100), "");
  char byte;
  // read returns 0 only at end of stream. The test never closes pair[0], so this holds only if
  // ClosePort did; otherwise the read would block.
  EXPECT_EQ(read(pair[1], &byte, 1), 0) << "closing the port ends the connection";
  close(pair[1]);
}

TEST_F(ModemDriver, ConnectsBackToATcpPortAndNoticesTheCallerLeaving) {
  int port = 0;
  // Listening comes before OpenPort. The kernel completes the connection from the backlog, so one
  // thread can connect first and accept afterwards.
  int listener = ListenOnLoopback(port);
  ASSERT_GE(listener, 0);
  UseCommandLine({"--connect", "127.0.0.1:" + std::to_string(port)});
  Comm.OpenPort();
  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ExpectTelnetCaller(peer);
  EXPECT_TRUE(Comm.CarrierPresent());
  close(peer);
  // The loss may take a moment to show, hence the wait. After it, ReadChar has to return 0 instead
  // of blocking, and sending must not end the process, as an unhandled SIGPIPE would.
  EXPECT_TRUE(WaitForCarrierLoss());
  EXPECT_EQ(Comm.ReadChar(), 0);
  SendToComm("gone");
  Comm.ClosePort();
  close(listener);
}

TEST_F(ModemDriver, ConnectsToAUnixSocketNamedInTheEnvironment) {
  ScratchDirectory dir;
  std::string path = dir.PathOf("Node1.sock");
  int listener = ListenOnPath(path);
  ASSERT_GE(listener, 0);
  // With no option on the command line the environment is the only source. The capital in
  // Node1.sock makes the connect fail if the path's case is changed.
  setenv("KORVANE_CONNECT", ("unix:" + path).c_str(), 1);
  Comm.OpenPort();
  int peer = accept(listener, nullptr, nullptr);
  ExpectTelnetCaller(peer);
  close(peer);
  EXPECT_TRUE(WaitForCarrierLoss());
  Comm.ClosePort();
  close(listener);
}

TEST_F(ModemDriver, AFlushWritesABurstInFewCalls) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // Nobody reads the other end until the whole burst is sent, so the send buffer must hold all of
  // it.
  int room = 1 << 20;
  setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  UseCommandLine({"--socket-fd", std::to_string(pair[0])});
  Comm.OpenPort();
  std::string screen;
  for (int line = 0; line < 200; ++line) screen += "Planet " + std::to_string(line) + " has 100 ships.\r\n";
  uint64_t before = CommOutputWrites();
  SendToComm(screen);
  // The 200 lines come to 5290 bytes, and 5290 / 4096 + 1 allows 2 writes. The counter is compared
  // with its earlier value because it may not start at zero.
  EXPECT_LE(CommOutputWrites() - before, screen.size() / 4096 + 1);
  EXPECT_EQ(ReadUntil(pair[1], "199 has 100 ships.\r\n"), screen);
  Comm.ClosePort();
  close(pair[1]);
}

TEST_F(ModemDriver, WithoutAConnectedSocketTheDriverIsMissing) {
  int pipe_fds[2];
  // A pipe end is an open descriptor but no socket, and the TCP socket below has no peer; both
  // have to be refused.
  ASSERT_EQ(pipe(pipe_fds), 0);
  int unconnected = socket(AF_INET, SOCK_STREAM, 0);
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{}, "No connection given"},
      {{"--socket-fd", std::to_string(pipe_fds[0])}, "is not a connected stream socket"},
      {{"--socket-fd", std::to_string(unconnected)}, "is not a connected stream socket"},
      {{"--socket-fd", "999"}, "is not a connected stream socket"},
      {{"--connect", "127.0.0.1:1"}, "Cannot connect to 127.0.0.1:1: Connection refused"},
      {{"--connect", "unix:/nonexistent/korvane.sock"}, "Cannot connect to unix:/nonexistent/korvane.sock"},
      {{"--connect", "localhost"}, "expected HOST:PORT or unix:PATH"},
  };
  for (const Case& c : cases) {
    // The options set in the child do not reach the next case. EXPECT_EXIT matches standard error,
    // so the console is detached to send its lines there.
    EXPECT_EXIT(
        {
          ConsoleDetach();
          UseCommandLine(c.args);
          Comm.OpenPort();
        },
        ::testing::ExitedWithCode(1),
        std::string(c.reason) + ".*\r?\nModem driver is not installed!  Aborting program!");
  }
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  close(unconnected);
}

// Opening twice and closing while closed are the program's errors, as for
// the UART family; closing before any open too.
TEST_F(ModemDriver, OpenTwiceOrCloseWhileClosedEndsWithExitCode4) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  UseCommandLine({"--socket-fd", std::to_string(pair[0])});
  EXPECT_EXIT(
      {
        ConsoleDetach();
        Comm.OpenPort();
        Comm.OpenPort();
      },
      ::testing::ExitedWithCode(4), "Error, ModemDrive Open called twice with no intervening close!");
  const std::string close_line = " error, close called when not open! ModemDrive internals";
  EXPECT_EXIT(
      {
        ConsoleDetach();
        Comm.OpenPort();
        Comm.ClosePort();
        Comm.ClosePort();
      },
      ::testing::ExitedWithCode(4), close_line);
  EXPECT_EXIT(
      {
        ConsoleDetach();
        Comm.ClosePort();
      },
      ::testing::ExitedWithCode(4), close_line);
  // Only the children opened the port, each on its own copy of the descriptor, so both ends are
  // still open here.
  close(pair[0]);
  close(pair[1]);
}

}  // namespace
