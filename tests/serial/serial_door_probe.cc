// A minimal door on the serial layer alone, for end-to-end tests of the three
// families with a real BBS stand-in and a real telnet client:
//   serial_door_probe ROUTINES [BAUD] [connection options]
// It greets the caller, reads one line (echoed, with backspace), answers
// "You typed: <line>" and closes the port; exit code 3 when the caller is lost
// (after the local line "probe: carrier lost").
#include <poll.h>

#include <string>

#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/comm_driver.h"
#include "serial/connection_options.h"

namespace {

void Send(const std::string& text) {
  for (char c : text) Comm.SendChar(static_cast<uint8_t>(c));
  Comm.Flush();
}

// Waits for one byte as the framework does: in poll(), checking the carrier
// at every wake-up; ends the program when the caller is gone.
uint8_t NextByte() {
  for (;;) {
    if (Comm.CharReady()) return Comm.ReadChar();
    if (!Comm.CarrierPresent()) {
      ConsoleWriteLine("probe: carrier lost");
      Comm.ClosePort();
      ExitProgram(3);
    }
    struct pollfd p {Comm.InputFd(), POLLIN, 0};
    poll(&p, 1, 1000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  argc = ReadConnectionOptions(argc, argv);
  ConsoleOpen(false);
  ConsoleDetach();  // local lines to standard error, where the tests look for them
  InitCommDrivers();
  std::string routines = argc > 1 ? argv[1] : "Inter";
  std::string baud = argc > 2 ? argv[2] : "38400";
  OpenCallerPort(routines, {.CommPort = 1, .BaudText = baud, .FlowControl = "NOFLO"});
  Send("Korvane serial probe\r\nType a line: ");
  std::string line;
  for (uint8_t c = NextByte(); c != '\r' && c != '\n'; c = NextByte()) {
    if (c == 8) {
      if (!line.empty()) line.pop_back();
    } else {
      line += static_cast<char>(c);
    }
    Send(std::string(1, static_cast<char>(c)));
  }
  Send("\r\nYou typed: " + line + "\r\n");
  Comm.ClosePort();
  ExitProgram(0);
}
