// Reading and writing a test's end of a connection with deadlines, so that a
// faulty program makes a test fail rather than hang.
#pragma once

#include <string>
#include <string_view>

void WriteAll(int fd, std::string_view bytes);

// Reads until what was read contains `expected`, the other side closes, or
// timeout_ms passes; returns everything read.
std::string ReadUntil(int fd, std::string_view expected, int timeout_ms = 5000);

// Reads until nothing more arrives for quiet_ms (or the other side closes).
std::string ReadQuiet(int fd, int quiet_ms = 200);

// Waits until fd is readable or timeout_ms passes.
bool WaitReadable(int fd, int timeout_ms);
