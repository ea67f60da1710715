#include "serial/uart_driver.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/caller_link.h"
#include "platform/descriptors.h"
#include "serial/key_filter.h"
#include "serial/raw_modes.h"
#include "serial/uart_ring.h"

namespace {

constexpr int kMisuseExitCode = 4;
constexpr int kNoConnectionExitCode = 1;

struct UartState {
  bool Open = false;
  int Fd = -1;
  bool HasModemLines = false;
  bool Configured = false;  // the termios below is the device's own, to restore
  struct termios Saved {};
  bool CleanupRegistered = false;
  UartRing Ring;
  KeyFilter Keys;
  CallerLink Link;
};

UartState uart;

// The receive side: whatever the device holds goes through the key filter
// into the ring, as the receive interrupt would have stored it.
void Receive() {
  uint8_t chunk[512];
  for (int reads = 0; reads < 8; ++reads) {
    size_t n = ReadWaiting(uart.Link, chunk, sizeof chunk);
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) {
      uint8_t byte;
      if (FilterKey(uart.Keys, chunk[i], byte)) ReceiveIntoRing(uart.Ring, byte);
    }
  }
}

// Raw input and output; CSIZE, parity, stop bits, the rate and hardware flow
// control stay as the BBS set them. HUPCL off: closing must not hang up.
void ConfigureDevice() {
  uart.Configured = tcgetattr(uart.Fd, &uart.Saved) == 0;
  if (uart.Configured) {
    struct termios raw = uart.Saved;
    SetRawModes(raw);
    raw.c_cflag &= ~HUPCL;
    raw.c_cflag |= CREAD;
    tcsetattr(uart.Fd, TCSANOW, &raw);
  }
  int raise = TIOCM_DTR | TIOCM_RTS;
  ioctl(uart.Fd, TIOCMBIS, &raise);
  int lines = 0;
  uart.HasModemLines = ioctl(uart.Fd, TIOCMGET, &lines) == 0;
}

// The device's own settings come back, except that HUPCL stays off: the
// close must not drop DTR, the caller stays connected for the BBS.
void RestoreDevice() {
  if (!uart.Configured) return;
  struct termios restored = uart.Saved;
  restored.c_cflag &= ~HUPCL;
  tcsetattr(uart.Fd, TCSANOW, &restored);
  uart.Configured = false;
}

// A program that ends without closing the port (a file error, a data base
// that does not fit) still hands the line back as the BBS set it, after the
// output collected for the caller has gone out in raw mode.
void RestoreAtExit() {
  if (!uart.Open) return;
  DrainLink(uart.Link, kDrainMilliseconds);
  RestoreDevice();
}

void UartOpenPort() {
  if (uart.Open) {
    ConsoleWriteLine("Error, XR Open called twice with no intervening close!");
    ExitProgram(kMisuseExitCode);
  }
  std::string path = UartDevicePath(Comm.Port.CommPort);
  uart.Fd = MoveAboveStandardFiles(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (uart.Fd < 0) {
    ConsoleWriteLine("Cannot open the device of COM" + std::to_string(Comm.Port.CommPort) + ", \"" +
                     path + "\": " + std::strerror(errno));
    ExitProgram(kNoConnectionExitCode);
  }
  ConfigureDevice();
  ResetRing(uart.Ring);
  uart.Keys = {};
  AttachLink(uart.Link, uart.Fd, uart.Fd);
  uart.Link.WhileWaiting = Receive;
  uart.Open = true;
  if (!uart.CleanupRegistered) {
    RegisterCleanup(RestoreAtExit);
    uart.CleanupRegistered = true;
  }
}

void UartClosePort() {
  if (!uart.Open) {
    ConsoleWriteLine(" error, close called when not open! XR internals");
    ExitProgram(kMisuseExitCode);
  }
  DrainLink(uart.Link, kDrainMilliseconds);
  RestoreDevice();
  DetachLink(uart.Link);
  close(uart.Fd);
  uart.Fd = -1;
  uart.Open = false;
}

bool UartCarrierPresent() {
  if (!uart.Open) return true;
  if (!LinkCarrier(uart.Link, RingHasByte(uart.Ring))) return false;
  if (!uart.HasModemLines) return true;
  int lines = 0;
  return ioctl(uart.Fd, TIOCMGET, &lines) == 0 && (lines & TIOCM_CAR) != 0;
}

bool UartCharReady() {
  if (!uart.Open) return false;
  Receive();
  return RingHasByte(uart.Ring);
}

uint8_t UartReadChar() {
  while (uart.Open) {
    if (RingHasByte(uart.Ring)) return TakeFromRing(uart.Ring);
    Receive();
    if (RingHasByte(uart.Ring)) continue;
    if (!UartCarrierPresent()) break;
    WaitForInput(uart.Link);
  }
  return 0;
}

void UartSendChar(uint8_t byte) {
  if (uart.Open) QueueOutput(uart.Link, byte);
}

void UartSendBytes(const uint8_t* data, size_t size) {
  if (uart.Open) QueueOutputBytes(uart.Link, data, size);
}

void UartFlush() {
  if (uart.Open) FlushLink(uart.Link);
}

int UartInputFd() { return uart.Open ? uart.Link.WaitFd : -1; }

}  // namespace

const CommDriver UartRoutines = {
    .OpenPort = UartOpenPort,
    .ClosePort = UartClosePort,
    .CarrierPresent = UartCarrierPresent,
    .CharReady = UartCharReady,
    .ReadChar = UartReadChar,
    .SendChar = UartSendChar,
    .Flush = UartFlush,
    .SendBytes = UartSendBytes,
    .InputFd = UartInputFd,
    .Port = {},
};

void ClearUartOpenFlag() { uart.Open = false; }

std::string UartDevicePath(int16_t comm_port) {
  const char* setting = std::getenv(comm_port == 2 ? "KORVANE_COM2" : "KORVANE_COM1");
  if (setting != nullptr && *setting != '\0') return setting;
  return comm_port == 2 ? "/dev/ttyS1" : "/dev/ttyS0";
}

uint8_t UartLineErrors() { return uart.Ring.LineErrors; }
