// The game's lock: an advisory lock on the game directory and on a lock file
// in it. A program holds it only for the moment of a change to the game
// (exclusive) or of a read of several files that must agree (shared), so
// callers on any number of nodes play at once. The lock belongs to the open
// descriptor, so the system drops it when the process ends by any path: a
// dead program never blocks the game. The game directory is locked with the
// file, so deleting the lock file while it is held lets no second program in.
#pragma once

#include <string>

inline constexpr const char* kGameLockFileName = "korvane.lck";

enum class GameLockMode { Shared, Exclusive };

// Tries to take the lock in `mode` for up to wait_ms milliseconds (0: once),
// sleeping between tries (never spinning). True when held, until UnlockGame.
// False when another program holds it all that while, or at once when SIGHUP
// or SIGTERM asked the program to end. A lock file that cannot be opened is
// a fatal file error. The lock is not taken twice: holding it already, the
// call only changes its mode.
bool LockGame(GameLockMode mode, int wait_ms);
void UnlockGame();

// The lock taken exclusively and kept until the process ends (tools and
// tests that hold a game).
bool AcquireGameLock(int wait_seconds);
