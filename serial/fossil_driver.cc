#include "serial/fossil_driver.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/caller_link.h"
#include "platform/descriptors.h"
#include "serial/key_filter.h"
#include "serial/raw_modes.h"

namespace {

struct RateCode {
  const char* Text;
  uint8_t Code;
  speed_t Speed;
};

constexpr RateCode kRateCodes[] = {
    {.Text = "300", .Code = 0x43, .Speed = B300},     {.Text = "1200", .Code = 0x83, .Speed = B1200},
    {.Text = "2400", .Code = 0xA3, .Speed = B2400},   {.Text = "4800", .Code = 0xC3, .Speed = B4800},
    {.Text = "9600", .Code = 0xE3, .Speed = B9600},   {.Text = "19200", .Code = 0x03, .Speed = B19200},
    {.Text = "38400", .Code = 0x23, .Speed = B38400},
};

struct FossilState {
  bool Open = false;
  bool CarrierLossReported = false;
  int TerminalFd = -1;        // the terminal put in raw mode, -1 for none
  struct termios Saved {};    // its settings before
  bool CleanupRegistered = false;
  KeyFilter Keys;
  CallerLink Link;
};

FossilState fossil;

bool FlowControlWanted() {
  const std::string& flow = Comm.Port.FlowControl;
  return !flow.empty() && (flow[0] == 'F' || flow[0] == 'f');
}

// Back to the settings the terminal had before; safe to call at any time.
void RestoreTerminal() {
  if (fossil.TerminalFd < 0) return;
  tcsetattr(fossil.TerminalFd, TCSANOW, &fossil.Saved);
  fossil.TerminalFd = -1;
}

// Standard input's terminal, else standard output's; -1 when neither is one.
int CallerTerminal() {
  if (isatty(STDIN_FILENO)) return STDIN_FILENO;
  if (isatty(STDOUT_FILENO)) return STDOUT_FILENO;
  return -1;
}

// At the end of a program that did not close the port, the output collected
// for the caller goes out before the terminal is cooked again.
void RestoreAtExit() {
  if (LinkAttached(fossil.Link)) DrainLink(fossil.Link, kDrainMilliseconds);
  RestoreTerminal();
}

void ApplyRate(struct termios& t, uint8_t code) {
  for (const RateCode& rate : kRateCodes) {
    if (rate.Code != code) continue;
    t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | CS8;
    cfsetispeed(&t, rate.Speed);
    cfsetospeed(&t, rate.Speed);
  }
}

// No echo, no line buffering, no CR/LF translation, no signals from keys.
void SetUpTerminal(bool flow_control, uint8_t rate_code) {
  if (fossil.TerminalFd >= 0) return;  // still set up from an earlier open
  int fd = CallerTerminal();
  if (fd < 0 || tcgetattr(fd, &fossil.Saved) != 0) return;
  struct termios t = fossil.Saved;
  SetRawModes(t);
  if (flow_control) {
    t.c_iflag |= IXON;      // XON/XOFF from the caller pauses our output
    t.c_cflag |= CRTSCTS;
  }
  if (rate_code != 0) ApplyRate(t, rate_code);
  if (tcsetattr(fd, TCSANOW, &t) != 0) return;
  fossil.TerminalFd = fd;
  if (!fossil.CleanupRegistered) {
    RegisterCleanup(RestoreAtExit);
    fossil.CleanupRegistered = true;
  }
}

void Receive() {
  uint8_t chunk[1024];
  size_t n = ReadWaiting(fossil.Link, chunk, sizeof chunk);
  for (size_t i = 0; i < n; ++i) {
    uint8_t byte;
    if (FilterKey(fossil.Keys, chunk[i], byte)) AddInput(fossil.Link, byte);
  }
}

// A standard file the BBS left closed gets /dev/null, so that nothing opened
// later takes its number; the link treats that side as ended.
int StandardFile(int fd) {
  if (DescriptorOpen(fd)) return fd;
  int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_fd >= 0 && null_fd != fd) {
    dup2(null_fd, fd);
    close(null_fd);
  }
  return -1;
}

void EnsureAttached() {
  if (LinkAttached(fossil.Link)) return;
  int in_fd = StandardFile(STDIN_FILENO);
  int out_fd = StandardFile(STDOUT_FILENO);
  AttachLink(fossil.Link, in_fd, out_fd);
}

void FossilOpenPort() {
  ConsoleDetach();
  if (!DescriptorOpen(STDIN_FILENO) || !DescriptorOpen(STDOUT_FILENO)) {
    ConsoleWriteLine("error, Fossil driver not detected during Fossil_OpenCom");
  }
  bool flow_control = FlowControlWanted();
  ConsoleWriteLine(flow_control ? " Fossil Open: Turned on XON/XOFF and RTS/CTS flow control"
                                : " Fossil Open: No Flow Control in use");
  uint8_t rate_code = FossilRateCode(Comm.Port.BaudText);
  // An unknown rate leaves the line's rate and format as they are. On a
  // pty, a pipe or a socket a rate means nothing, and the rates BBSes write
  // for those (57600, 115200) are no error.
  const int terminal = CallerTerminal();
  if (rate_code == 0 && terminal >= 0 && !IsPseudoTerminal(terminal)) {
    ConsoleWriteLine("error in baudrate during Fossil_OpenCom");
    ConsoleWriteLine(" Baudrate --->" + Comm.Port.BaudText + "<---");
  }
  SetUpTerminal(flow_control, rate_code);
  EnsureAttached();
  fossil.Keys = {};
  fossil.CarrierLossReported = false;
  fossil.Open = true;
}

void FossilClosePort() {
  if (LinkAttached(fossil.Link)) DrainLink(fossil.Link, kDrainMilliseconds);
  ConsoleWriteLine(FlowControlWanted() ? " Fossil Close: Turned off XON/XOFF and RTS/CTS flow control"
                                       : " Fossil Close: No Flow Control in use");
  RestoreTerminal();
  ConsoleWriteLine("De initialised Fossil Driver");
  DetachLink(fossil.Link);
  fossil.Open = false;
}

bool FossilCarrierPresent() {
  if (!fossil.Open) return true;
  if (LinkCarrier(fossil.Link, LinkHasInput(fossil.Link))) return true;
  if (!fossil.CarrierLossReported) {
    ConsoleWriteLine("CARRIER NOT PRESENT OR LOST!");
    RestoreTerminal();
    fossil.CarrierLossReported = true;
  }
  return false;
}

bool FossilCharReady() { return fossil.Open && QueuedCharReady(fossil.Link, Receive); }

uint8_t FossilReadChar() {
  return fossil.Open ? QueuedReadChar(fossil.Link, Receive, FossilCarrierPresent) : 0;
}

void FossilSendChar(uint8_t byte) {
  EnsureAttached();
  QueueOutput(fossil.Link, byte);
}

void FossilSendBytes(const uint8_t* data, size_t size) {
  EnsureAttached();
  QueueOutputBytes(fossil.Link, data, size);
}

void FossilFlush() {
  if (LinkAttached(fossil.Link)) FlushLink(fossil.Link);
}

int FossilInputFd() { return fossil.Open ? fossil.Link.WaitFd : -1; }

}  // namespace

const CommDriver FossilRoutines = {
    .OpenPort = FossilOpenPort,
    .ClosePort = FossilClosePort,
    .CarrierPresent = FossilCarrierPresent,
    .CharReady = FossilCharReady,
    .ReadChar = FossilReadChar,
    .SendChar = FossilSendChar,
    .Flush = FossilFlush,
    .SendBytes = FossilSendBytes,
    .InputFd = FossilInputFd,
    .Port = {},
};

void ClearFossilOpenFlag() { fossil.Open = false; }

uint8_t FossilRateCode(std::string_view baud_text) {
  uint8_t code = 0;
  for (const RateCode& rate : kRateCodes) {
    if (baud_text.find(rate.Text) != std::string_view::npos) code = rate.Code;
  }
  return code;
}
