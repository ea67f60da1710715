/*
 * Sends and receives through the global Comm driver under test. Reading alternates between asking
 * the driver for a character and a short poll on its descriptor, so the deadlines are looked at
 * again even when nothing arrives.
 */
#include "tests/harness/comm_io.h"

#include <poll.h>

#include <chrono>

#include "serial/comm_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

void Wait(int timeout_ms) {
  struct pollfd p {Comm.InputFd(), POLLIN, 0};
  poll(&p, 1, timeout_ms);
}

}  // namespace

void SendToComm(std::string_view bytes) {
  for (char c : bytes) Comm.SendChar(static_cast<uint8_t>(c));
  Comm.Flush();
}

std::string ReadFromComm(size_t count, int timeout_ms) {
  std::string text;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (text.size() < count && Clock::now() < deadline) {
    if (Comm.CharReady()) {
      text += static_cast<char>(Comm.ReadChar());
    } else {
      // At most 20 ms at a time; at the deadline the text is returned even if it is shorter than
      // count.
      Wait(20);
    }
  }
  return text;
}

void LetInputSettle(int quiet_ms) {
  auto deadline = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < deadline) {
    struct pollfd p {Comm.InputFd(), POLLIN, 0};
    if (poll(&p, 1, quiet_ms) <= 0) return;
    // Called for its effect, which is to let the driver take in what has arrived; the answer is
    // not needed.
    Comm.CharReady();
  }
}

bool WaitForCarrierLoss(int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Comm.CarrierPresent()) {
    if (Clock::now() >= deadline) return false;
    Wait(100);
  }
  return true;
}
