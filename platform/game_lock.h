// One program at a time in a game directory. Today's BBSes run many nodes at
// once, so every program that reads or writes the game's files holds an
// exclusive advisory lock on a lock file in the game directory for its whole
// run. The lock belongs to the open descriptor, so the system drops it when
// the process ends by any path: a dead program never blocks the game. The
// game directory is locked with it, so deleting the lock file while it is
// held lets no second program in.
#pragma once

#include <string>

inline constexpr const char* kGameLockFileName = "korvane.lck";

// Tries to take the lock for up to wait_seconds. True when held; the lock is
// then kept until the process ends. False when another program holds it, or
// at once when SIGHUP or SIGTERM asked the program to end.
// A lock file that cannot be opened at all is a fatal file error.
bool AcquireGameLock(int wait_seconds);
