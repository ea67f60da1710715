/*
 * Moves bytes over a test's descriptor, with poll deciding how long a read may wait. ReadUntil
 * works against one deadline for the whole text, while ReadQuiet starts its wait afresh after each
 * piece received.
 */
#include "tests/harness/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without end.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// One read into text; false when the other side has closed or failed.
bool ReadSome(int fd, std::string& text) {
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  // An interrupted read adds nothing but is no end either; the caller's loop tries again.
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  text.append(buffer, static_cast<size_t>(n));
  return true;
}

}  // namespace

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // write may take only part of the bytes; the rest goes in the next round.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool WaitReadable(int fd, int timeout_ms) {
  struct pollfd p {fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&p, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  // A hang-up also counts as ready, so that the read that follows can find the end.
  return ready > 0;
}

std::string ReadUntil(int fd, std::string_view expected, int timeout_ms) {
  std::string text;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (text.find(expected) == std::string::npos) {
    if (!WaitReadable(fd, MillisecondsLeft(deadline)) || !ReadSome(fd, text)) break;
  }
  return text;
}

std::string ReadQuiet(int fd, int quiet_ms) {
  std::string text;
  while (WaitReadable(fd, quiet_ms) && ReadSome(fd, text)) {
  }
  return text;
}
