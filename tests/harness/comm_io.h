// Driving the CommDriver in use (Comm) from a test the way the door framework
// does: sending through SendChar and Flush, reading with CharReady and
// ReadChar while waiting in poll() on InputFd, always with a deadline.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

void SendToComm(std::string_view bytes);

// Reads until count bytes have come or timeout_ms passes.
std::string ReadFromComm(size_t count, int timeout_ms = 5000);

// Lets the UART family take in whatever arrives, without reading it, until
// nothing has come for quiet_ms (at most two seconds).
void LetInputSettle(int quiet_ms = 200);

// Waits, as the framework does, until CarrierPresent is false; false when it
// is still true after timeout_ms.
bool WaitForCarrierLoss(int timeout_ms = 3000);
