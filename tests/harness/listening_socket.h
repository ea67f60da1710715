// Listening sockets for tests that play a BBS which a door connects back to.
#pragma once

#include <string>

// A TCP socket listening on 127.0.0.1 at a free port, which is stored in
// port; -1 when none can be made.
int ListenOnLoopback(int& port);

// A Unix-domain stream socket listening at path; -1 when none can be made.
int ListenOnPath(const std::string& path);
