// CommDriver: the six operations of a connection to the caller, one table per
// driver family, chosen at start-up by SelectCommRoutines. Everything above the
// serial layer talks to the caller only through this table.
#pragma once

#include <cstdint>

struct CommDriver {
  void (*OpenPort)() = nullptr;
  void (*ClosePort)() = nullptr;
  bool (*CarrierPresent)() = nullptr;
  bool (*CharReady)() = nullptr;  // never blocks
  uint8_t (*ReadChar)() = nullptr;  // blocks until a byte is there
  void (*SendChar)(uint8_t byte) = nullptr;  // may collect bytes; see Flush
  // Linux additions: output is collected and written in few system calls, and
  // waiting for input blocks in poll() rather than spinning.
  void (*Flush)() = nullptr;  // writes whatever SendChar collected
  int (*InputFd)() = nullptr;  // descriptor to poll for input, -1 for none
};

// The table in use; SelectCommRoutines fills it.
extern CommDriver Comm;
