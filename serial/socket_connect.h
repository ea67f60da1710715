// Opening the socket that leads to the caller.
#pragma once

#include <string>

// Connects to "HOST:PORT" ("[v6 address]:PORT" too) or "unix:PATH", giving
// up after timeout_ms. Returns the descriptor, or -1 with the reason.
int ConnectToCaller(const std::string& address, int timeout_ms, std::string& reason);

// True when fd is a connected stream socket; else false with the reason.
bool IsConnectedStream(int fd, std::string& reason);
