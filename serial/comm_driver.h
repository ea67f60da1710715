// CommDriver: the eight operations of a connection to the caller, one table
// per driver family, chosen at start-up by SelectCommRoutines. Everything
// above the serial layer talks to the caller only through this table.
//
// The families on Linux:
//   I  the serial device of COM1 or COM2 (KORVANE_COM1, KORVANE_COM2, else
//      /dev/ttyS0 and /dev/ttyS1), with a 256-byte receive ring;
//   F  the caller on standard input and output (a terminal, a pipe, a socket);
//   M  the caller on a connected socket: an inherited descriptor or an address
//      to connect to (see serial/connection_options.h); telnet commands are
//      taken out of the input.
// In every family CR LF, CR NUL (and an LF that follows a CR later) arrive as
// one CR, DEL arrives as backspace (8), and a hang-up, the end of the input, a
// failed write, SIGHUP or SIGTERM make CarrierPresent false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The door settings a family needs when it opens: copy them from
// DoorSettings after the parameter and user-information files are read.
struct CommPortSettings {
  int16_t CommPort = 1;             // 1 or 2
  std::string BaudText;             // the caller's rate, e.g. "2400" (F only)
  std::string FlowControl = "NOFLO";  // flow control wanted when it begins with F or f
  // A caller's side that takes no output for this long (wall-clock seconds;
  // 0: never) counts as gone: a BBS that stops reading and never hangs up
  // cannot hold the program for ever.
  int OutputStallSeconds = 0;
};

struct CommDriver {
  void (*OpenPort)() = nullptr;
  void (*ClosePort)() = nullptr;
  bool (*CarrierPresent)() = nullptr;
  bool (*CharReady)() = nullptr;  // never blocks
  // Blocks until a byte is there; returns 0 at once when the carrier is lost
  // with nothing left to read (NUL is never a typed character).
  uint8_t (*ReadChar)() = nullptr;
  void (*SendChar)(uint8_t byte) = nullptr;  // may collect bytes; see Flush
  // Linux additions: output is collected and written in few system calls, and
  // waiting for input blocks in poll() rather than spinning.
  void (*Flush)() = nullptr;  // writes whatever SendChar collected
  // SendChar of every byte, in one call: a long list is collected a line at
  // a time rather than a byte at a time.
  void (*SendBytes)(const uint8_t* data, size_t size) = nullptr;
  // Descriptor to poll for input, -1 when the port is not open. It becomes
  // readable when bytes arrive, on a hang-up and on SIGHUP or SIGTERM; bytes
  // already received are reported by CharReady, so ask CharReady before
  // waiting, and CarrierPresent after waking.
  int (*InputFd)() = nullptr;

  // Not touched by SelectCommRoutines.
  CommPortSettings Port;
};

// The table in use; SelectCommRoutines fills it.
extern CommDriver Comm;

// Start-up of the serial part: clears the three families' open flags and
// selects the UART family ("I").
void InitCommDrivers();

// Chooses the family by the first letter of value, in either case: I, F or M.
// F also detaches the local console, so that local lines never reach the
// caller's standard output: choose it only for a call that is not local, and
// before anything is written on the local console that the caller must not
// see. Any other value: two lines on the local console and exit code 1.
void SelectCommRoutines(std::string_view value);

// What a program that serves a caller does once the parameter and
// user-information files are read, unless the call is local: chooses the
// family, hands it the port settings and opens the port.
void OpenCallerPort(std::string_view comm_routines, const CommPortSettings& port);

// Number of write system calls made to the caller so far, for measurements.
uint64_t CommOutputWrites();
