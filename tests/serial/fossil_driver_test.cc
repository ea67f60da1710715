#include "serial/fossil_driver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/program_exit.h"
#include "serial/comm_driver.h"
#include "tests/harness/child_process.h"
#include "tests/harness/comm_io.h"
#include "tests/harness/fd_io.h"
#include "tests/harness/pty_pair.h"

namespace {

// Rates are looked for anywhere in the text, not compared with the whole of it. 14400 contains no
// listed rate and so gives 0x00, the same code as 57600.
TEST(FossilRateCode, TheLastListedRateFoundInTheTextGivesTheCode) {
  struct Case {
    const char* text;
    uint8_t code;
  } cases[] = {
      {"300", 0x43},  {"1200", 0x83},  {"2400", 0xA3},  {"4800", 0xC3}, {"9600", 0xE3},
      {"19200", 0x03}, {"38400", 0x23}, {"57600", 0x00}, {"", 0x00},     {"14400", 0x00},
      {"12000", 0x83},  // 1200 is in it
  };
  for (const Case& c : cases) EXPECT_EQ(FossilRateCode(c.text), c.code) << c.text;
}

// The door's side of the test: the FOSSIL family on the child's standard
// input and output, with these settings.
void OpenFossil(const char* baud, const char* flow) {
  // Selecting comes first because it puts this family's OpenPort into Comm; the settings must be
  // stored before that function is called.
  SelectCommRoutines("F");
  Comm.Port = {.CommPort = 1, .BaudText = baud, .FlowControl = flow};
  Comm.OpenPort();
}

// Terminal settings belong to the terminal and not to a descriptor, so reading them here shows
// what the child has changed.
struct termios Settings(int fd) {
  struct termios t {};
  tcgetattr(fd, &t);
  return t;
}

class FossilOnTerminal : public ::testing::Test {
 protected:
  PtyPair pty_;
};

TEST_F(FossilOnTerminal, ACookedTerminalIsRawWhileOpenAndRestoredAtExit) {
  struct termios before = Settings(pty_.slave);
  ChildProcess child = StartChild(
      []() -> int {
        OpenFossil("2400", "NOFLO");
        SendToComm("READY\r\n");
        std::string line = ReadFromComm(7);
        SendToComm("GOT " + line + "|\r\n");
        ExitProgram(0);  // no ClosePort: the clean-up restores the terminal
      },
      pty_.slave, pty_.slave, {pty_.master});
  EXPECT_EQ(ReadUntil(pty_.master, "READY\r\n"), "READY\r\n") << "no echo, no LF to CR LF";
  // READY has arrived and the child now waits for input, so the port is certain to be open while
  // these settings are read.
  struct termios open = Settings(pty_.slave);
  EXPECT_EQ(open.c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_EQ(open.c_iflag & ICRNL, 0u);
  EXPECT_EQ(open.c_oflag & OPOST, 0u);
  EXPECT_EQ(open.c_cc[VMIN], 1);
  EXPECT_EQ(cfgetospeed(&open), B2400);
  // The length 9 is given because the text contains a NUL, which would otherwise end it. That NUL
  // after the first CR is dropped and DEL becomes a backspace, which leaves the seven bytes the
  // child asks for: a, b, CR, c, d, backspace, CR.
  WriteAll(pty_.master, std::string("ab\r\0cd\x7f\r\n", 9));
  EXPECT_EQ(ReadUntil(pty_.master, "|\r\n"), "GOT ab\rcd\b\r|\r\n");
  ChildResult result = WaitChild(child);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, " Fossil Open: No Flow Control in use\r\n");
  struct termios after = Settings(pty_.slave);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

// A program that ends without closing the port (a file error, say) sends its
// last output raw, as it was written, before the terminal is cooked again.
TEST_F(FossilOnTerminal, AnEndWithoutClosingSendsTheLastOutputBeforeRestoring) {
  struct termios before = Settings(pty_.slave);
  ChildProcess child = StartChild(
      [] {
        RegisterCleanup([] { Comm.Flush(); });  // as the framework's start-up does
        OpenFossil("2400", "NOFLO");
        for (char c : std::string("bye\r\n")) Comm.SendChar(static_cast<uint8_t>(c));
        return 2;
      },
      pty_.slave, pty_.slave, {pty_.master});
  ChildResult result = WaitChild(child);
  EXPECT_EQ(result.exit_code, 2);
  // Had the terminal been cooked before the output went out, LF would have become CR LF and the
  // caller would have read "bye\r\r\n".
  EXPECT_EQ(ReadQuiet(pty_.master), "bye\r\n");
  struct termios after = Settings(pty_.slave);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

// The family tolerates a close while closed and a second open: each does its
// calls and local lines again, and nothing ends the program.
TEST_F(FossilOnTerminal, CloseWhileClosedAndOpenTwiceAreTolerated) {
  ChildProcess child = StartChild(
      [] {
        SelectCommRoutines("F");
        Comm.Port = {.CommPort = 1, .BaudText = "2400", .FlowControl = "NOFLO"};
        // Nothing is open yet, but the two local lines of a close are still expected first in the
        // list below.
        Comm.ClosePort();
        Comm.OpenPort();
        Comm.OpenPort();
        SendToComm("open\r\n");
        Comm.ClosePort();
        return 0;
      },
      pty_.slave, pty_.slave, {pty_.master});
  ChildResult result = WaitChild(child);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(ReadQuiet(pty_.master), "open\r\n");
  EXPECT_EQ(result.err,
            " Fossil Close: No Flow Control in use\r\n"
            "De initialised Fossil Driver\r\n"
            " Fossil Open: No Flow Control in use\r\n"
            " Fossil Open: No Flow Control in use\r\n"
            " Fossil Close: No Flow Control in use\r\n"
            "De initialised Fossil Driver\r\n");
}

// On a pty, as on a pipe or a socket, a rate means nothing: one the table
// does not know is no error there (a real serial line still reports it).
TEST_F(FossilOnTerminal, FlowControlIsAppliedAndAnUnknownRateLeavesTheRate) {
  struct termios before = Settings(pty_.slave);
  ASSERT_EQ(cfgetospeed(&before), B38400);
  ChildProcess child = StartChild(
      [] {
        OpenFossil("57600", "FLOW");
        struct termios open = Settings(STDIN_FILENO);
        bool ok = (open.c_iflag & IXON) && cfgetospeed(&open) == B38400;
        Comm.ClosePort();
        return ok ? 0 : 3;
      },
      pty_.slave, pty_.slave, {pty_.master});
  ChildResult result = WaitChild(child);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err,
            " Fossil Open: Turned on XON/XOFF and RTS/CTS flow control\r\n"
            " Fossil Close: Turned off XON/XOFF and RTS/CTS flow control\r\n"
            "De initialised Fossil Driver\r\n");
  struct termios after = Settings(pty_.slave);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST_F(FossilOnTerminal, TheCallerHangingUpIsCarrierLoss) {
  ChildProcess child = StartChild(
      [] {
        OpenFossil("38400", "NOFLO");
        SendToComm("READY");
        // A zero from ReadChar could also be a NUL byte, so the carrier is checked as well before
        // the hang-up is taken as seen.
        uint8_t byte = Comm.ReadChar();
        return byte == 0 && !Comm.CarrierPresent() ? 0 : 3;
      },
      pty_.slave, pty_.slave, {pty_.master});
  ReadUntil(pty_.master, "READY");
  pty_.HangUp();
  // A driver that missed the hang-up would wait in ReadChar for good; the limit turns that into a
  // failure.
  ChildResult result = WaitChild(child, 3000);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.err.find("CARRIER NOT PRESENT OR LOST!"), std::string::npos);
}

// Keyboard and job-control signals from the caller's terminal are ignored;
// SIGHUP and SIGTERM wake a waiting ReadChar and end the carrier.
TEST_F(FossilOnTerminal, HangUpSignalsEndTheCarrierAndKeySignalsDoNothing) {
  for (int hangup : {SIGHUP, SIGTERM}) {
    ChildProcess child = StartChild(
        [] {
          OpenFossil("9600", "NOFLO");
          SendToComm("READY");
          // With ISIG off the terminal passes on byte 3 as data instead of raising SIGINT.
          if (Comm.ReadChar() != 3) return 3;  // ^C arrives as a byte
          SendToComm("WAITING");
          uint8_t byte = Comm.ReadChar();
          return byte == 0 && !Comm.CarrierPresent() ? 0 : 4;
        },
        pty_.slave, pty_.slave, {pty_.master});
    ReadUntil(pty_.master, "READY");
    // Sent only after READY, since the signals are ignored once the port is open. If one of them
    // ended or stopped the child, WAITING would not arrive.
    for (int key_signal : {SIGINT, SIGQUIT, SIGTSTP}) kill(child.pid, key_signal);
    WriteAll(pty_.master, "\x03");
    ReadUntil(pty_.master, "WAITING");
    // WAITING shows that the first ReadChar has returned, so the signal meets the second one. Exit
    // code 3 would point to the first read and 4 to the second.
    kill(child.pid, hangup);
    ChildResult result = WaitChild(child, 3000);
    EXPECT_FALSE(result.timed_out) << hangup;
    EXPECT_EQ(result.exit_code, 0) << hangup;
  }
}

TEST(FossilOnPipes, InputReadBeforeTheEndCountsAndTheEndIsCarrierLoss) {
  int to_door[2], from_door[2];
  ASSERT_EQ(pipe(to_door), 0);
  ASSERT_EQ(pipe(from_door), 0);
  ChildProcess child = StartChild(
      [] {
        SelectCommRoutines("F");
        if (!Comm.CarrierPresent()) return 3;  // before the opening: a carrier
        SendToComm("early ");                  // and output goes out
        OpenFossil("2400", "NOFLO");
        // The three bytes are h, i and CR. Only the LF and the end of the pipe lie beyond them,
        // and that must count as a lost carrier.
        std::string line = ReadFromComm(3);
        bool lost = !Comm.CarrierPresent();
        // Output has a pipe of its own, so this text still gets out after the input has ended.
        SendToComm(line + (lost ? "lost" : "still there"));
        return 0;
      },
      to_door[0], from_door[1], {to_door[1], from_door[0]});
  close(to_door[0]);
  close(from_door[1]);
  WriteAll(to_door[1], "hi\r\n");
  // The child closed its copy of this end at the start, so closing the last one here gives it the
  // end of input.
  close(to_door[1]);
  EXPECT_EQ(ReadUntil(from_door[0], "lost"), "early hi\rlost");
  ChildResult result = WaitChild(child);
  close(from_door[0]);
  EXPECT_EQ(result.exit_code, 0);
  // The local lines went to standard error, none to the caller.
  EXPECT_EQ(result.err, " Fossil Open: No Flow Control in use\r\nCARRIER NOT PRESENT OR LOST!\r\n");
}

TEST(FossilWithoutStandardFiles, ReportsTheMissingDriverAndHasNoCarrier) {
  ChildProcess child = StartChild(
      [] {
        OpenFossil("2400", "NOFLO");
        // Reaching this line shows that the failed opening does not end the program; the caller
        // has to ask for the carrier to learn of it.
        return Comm.CarrierPresent() ? 3 : 0;
      },
      -1, -1);
  ChildResult result = WaitChild(child);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err.find("error, Fossil driver not detected during Fossil_OpenCom\r\n"), 0u);
}

}  // namespace
