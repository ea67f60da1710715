/*
 * Runs the UART family behind the global Comm against a pseudo-terminal in place of a serial line.
 * The fixture names the slave in KORVANE_COM1 before a test opens the port, and bytes then pass
 * between Comm and the master. The fixture's own slave descriptor outlives ClosePort, so the line
 * settings can be compared before, during and after use. Endings of the program are tried in child
 * processes, which leaves Comm in the test process closed.
 */
#include "serial/uart_driver.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>

#include <string>

#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/comm_driver.h"
#include "tests/harness/child_process.h"
#include "tests/harness/comm_io.h"
#include "tests/harness/fd_io.h"
#include "tests/harness/pty_pair.h"

namespace {

// COM1 is the slave side of a pty; the test plays the modem on the master.
class UartDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(pty_.slave, 0);
    setenv("KORVANE_COM1", pty_.slave_path.c_str(), 1);
    InitCommDrivers();
    // Comm is global. The missing device test leaves CommPort at 2, and without this reset a later
    // test would open COM2.
    Comm.Port = {};
  }
  void TearDown() override { unsetenv("KORVANE_COM1"); }

  // Settings belong to the terminal and not to a descriptor, so this one shows what the driver set
  // through its own.
  struct termios SlaveSettings() {
    struct termios t {};
    tcgetattr(pty_.slave, &t);
    return t;
  }

  PtyPair pty_;
};

TEST_F(UartDriver, OpensRawWithTheBbsRateAndFormatAndClosesWithoutHangingUp) {
  struct termios bbs = SlaveSettings();
  cfsetispeed(&bbs, B9600);
  cfsetospeed(&bbs, B9600);
  // Seven bits, parity and two stop bits are an unusual format, so a driver imposing its own would
  // show. HUPCL is switched on so that its clearing can be seen.
  bbs.c_cflag = (bbs.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | HUPCL;
  tcsetattr(pty_.slave, TCSANOW, &bbs);
  bbs = SlaveSettings();  // a pty keeps only some of the format
  constexpr tcflag_t kFormat = CSIZE | PARENB | CSTOPB;

  Comm.OpenPort();
  struct termios open = SlaveSettings();
  EXPECT_EQ(open.c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_EQ(open.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_EQ(open.c_oflag & OPOST, 0u);
  EXPECT_EQ(open.c_cflag & HUPCL, 0u);
  EXPECT_EQ(cfgetospeed(&open), B9600);
  EXPECT_EQ(open.c_cflag & kFormat, bbs.c_cflag & kFormat);

  Comm.ClosePort();
  struct termios closed = SlaveSettings();
  EXPECT_EQ(closed.c_lflag & (ECHO | ICANON), static_cast<tcflag_t>(ECHO | ICANON));
  // Restoring the saved settings whole would bring HUPCL back, so it has to be cleared again after
  // echo and line mode return.
  EXPECT_EQ(closed.c_cflag & HUPCL, 0u) << "the last close would drop DTR";
  EXPECT_EQ(cfgetospeed(&closed), B9600);
}

// A file error or a data base that does not fit ends a program with the port
// open: the output collected for the caller still goes out as it was sent,
// and the line comes back in the BBS's settings, HUPCL off.
TEST_F(UartDriver, AnEndWithoutClosingHandsTheLineBackAsTheBbsSetIt) {
  struct termios bbs = SlaveSettings();
  ChildProcess child = StartChild(
      [] {
        RegisterCleanup([] { Comm.Flush(); });  // as the framework's start-up does
        Comm.OpenPort();
        // SendChar only collects these bytes; nothing here flushes them, so they depend on the
        // cleanup at exit.
        for (char c : std::string("bye\r\n")) Comm.SendChar(static_cast<uint8_t>(c));
        return 2;
      },
      -1, -1, {pty_.master});
  ChildResult result = WaitChild(child);
  EXPECT_EQ(result.exit_code, 2);
  // The flush has to happen while the line is still raw. With the usual output processing restored
  // first, LF would become CR LF and the master would read "bye\r\r\n".
  EXPECT_EQ(ReadQuiet(pty_.master), "bye\r\n");
  struct termios after = SlaveSettings();
  EXPECT_EQ(after.c_lflag, bbs.c_lflag);
  EXPECT_EQ(after.c_iflag, bbs.c_iflag);
  EXPECT_EQ(after.c_oflag, bbs.c_oflag);
  EXPECT_EQ(after.c_cflag & HUPCL, 0u);
}

TEST_F(UartDriver, EnterArrivesAsOneCarriageReturnAndDeleteAsBackspace) {
  Comm.OpenPort();
  // The length is given because of the NUL inside. The 11 bytes become 9: a, b, CR, c, d, CR, e,
  // 8, CR. The first read takes 8 and leaves the last CR waiting.
  WriteAll(pty_.master, std::string("ab\r\ncd\r\0e\x7f\r", 11));
  EXPECT_EQ(ReadFromComm(8), "ab\rcd\re\b");
  // This LF arrives in a separate write, so the driver must remember the CR before it; the next
  // read gives only CR and f.
  WriteAll(pty_.master, "\n");  // the LF of the last Enter, late
  WriteAll(pty_.master, "f");
  EXPECT_EQ(ReadFromComm(2), "\rf");
  Comm.ClosePort();
}

TEST_F(UartDriver, OutputReachesTheLineUnchangedInThePcCharacterSet) {
  Comm.OpenPort();
  std::string all;
  // All byte values go out, so an LF expanded to CR LF, or a 255 doubled as the modem family does,
  // would show.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  SendToComm(all + all);
  EXPECT_EQ(ReadUntil(pty_.master, all + all), all + all);
  Comm.ClosePort();
}

TEST_F(UartDriver, TheRingKeeps255BytesAndReceivesAgainOnceReadEmpty) {
  Comm.OpenPort();
  std::string typed;
  for (int i = 0; i < 300; ++i) typed += static_cast<char>('a' + i % 26);
  WriteAll(pty_.master, typed);
  // All 300 bytes must arrive before the first read, since reading early would make room and the
  // overflow might never happen.
  LetInputSettle();
  EXPECT_EQ(UartLineErrors(), 0x02);
  // Asks for more than the ring holds, so that a 256th byte would be noticed. The last 45 typed
  // bytes are lost, and reading the ring empty clears the error.
  EXPECT_EQ(ReadFromComm(300, 500), typed.substr(0, 255));
  EXPECT_EQ(UartLineErrors(), 0);
  WriteAll(pty_.master, "xyz");
  EXPECT_EQ(ReadFromComm(3), "xyz");
  Comm.ClosePort();
}

TEST_F(UartDriver, TheOtherSideHangingUpIsCarrierLoss) {
  Comm.OpenPort();
  EXPECT_TRUE(Comm.CarrierPresent());
  pty_.HangUp();
  EXPECT_TRUE(WaitForCarrierLoss());
  EXPECT_FALSE(Comm.CharReady());
  EXPECT_EQ(Comm.ReadChar(), 0) << "ReadChar must not wait for a caller who is gone";
  // Output for a lost caller has to be dropped without blocking or ending the program, and closing
  // still has to work.
  SendToComm("nobody is listening");
  Comm.ClosePort();
}

TEST_F(UartDriver, OpenTwiceOrCloseWhileClosedEndsWithExitCode4) {
  // The first open happens in the child, so the second child starts with the port closed again.
  EXPECT_EXIT(
      {
        ConsoleDetach();
        Comm.OpenPort();
        Comm.OpenPort();
      },
      ::testing::ExitedWithCode(4), "Error, XR Open called twice with no intervening close!");
  EXPECT_EXIT(
      {
        ConsoleDetach();
        Comm.OpenPort();
        Comm.ClosePort();
        Comm.ClosePort();
      },
      ::testing::ExitedWithCode(4), " error, close called when not open! XR internals");
}

TEST_F(UartDriver, AMissingDeviceEndsWithExitCode1) {
  // The capitals in the name show that the message quotes the path unchanged.
  setenv("KORVANE_COM2", "/dev/Korvane-No-Such-Modem", 1);
  Comm.Port.CommPort = 2;
  EXPECT_EXIT(
      {
        ConsoleDetach();
        Comm.OpenPort();
      },
      ::testing::ExitedWithCode(1), "Cannot open the device of COM2, \"/dev/Korvane-No-Such-Modem\"");
  // TearDown clears only KORVANE_COM1, so this one is removed here.
  unsetenv("KORVANE_COM2");
}

// Without the fixture, whose SetUp would set KORVANE_COM1 and hide the default. The later calls
// show that the environment is read anew each time and that one port's variable leaves the other
// alone.
TEST(UartDevicePath, ComesFromTheEnvironmentWithItsCaseKept) {
  unsetenv("KORVANE_COM1");
  unsetenv("KORVANE_COM2");
  EXPECT_EQ(UartDevicePath(1), "/dev/ttyS0");
  EXPECT_EQ(UartDevicePath(2), "/dev/ttyS1");
  setenv("KORVANE_COM2", "/dev/serial/by-id/USB-Modem", 1);
  EXPECT_EQ(UartDevicePath(2), "/dev/serial/by-id/USB-Modem");
  EXPECT_EQ(UartDevicePath(1), "/dev/ttyS0");
  unsetenv("KORVANE_COM2");
}

}  // namespace
