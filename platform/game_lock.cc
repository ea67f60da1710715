#include "platform/game_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/program_exit.h"

namespace {

// Kept open for the whole run: opening them is the dearer half of a lock.
struct LockDescriptors {
  int folder = -1;
  int file = -1;
  bool held = false;
};

LockDescriptors lock;

int OpenLockFile() {
  // A symbolic link in its place is not followed (that would create or open
  // a file elsewhere): the program stops and names it.
  int fd = open(ResolveFileName(kGameLockFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) FatalFileError(kGameLockFileName, "open", errno);
  return fd;
}

void OpenDescriptors() {
  if (lock.folder < 0) {
    lock.folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock.folder < 0) FatalFileError(".", "open", errno);
  }
  if (lock.file < 0) lock.file = OpenLockFile();
}

// Whether the lock on fd was taken; fatal on anything but a lock held
// elsewhere.
bool TryLock(int fd, GameLockMode mode) {
  const int operation = (mode == GameLockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  if (flock(fd, operation) == 0) return true;
  if (errno != EWOULDBLOCK && errno != EINTR) FatalFileError(kGameLockFileName, "lock", errno);
  return false;
}

// Sysops delete the lock file as a stale one even while a program holds it;
// a second program would then lock a new file and run beside the first. So
// the game directory itself, which cannot be deleted while it holds the game,
// is locked first. The lock file is locked as well, and must be the file now
// at its name, for older programs and tools that look at it.
bool HoldsFileAtName(int fd) {
  struct stat held {}, named {};
  return fstat(fd, &held) == 0 &&
         stat(ResolveFileName(kGameLockFileName).c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool TryBoth(GameLockMode mode) {
  if (!TryLock(lock.folder, mode)) return false;
  if (TryLock(lock.file, mode) && HoldsFileAtName(lock.file)) return true;
  // The file was replaced under its name, or an older program holds it.
  close(lock.file);
  lock.file = OpenLockFile();
  flock(lock.folder, LOCK_UN);
  return false;
}

}  // namespace

bool LockGame(GameLockMode mode, int wait_ms) {
  OpenDescriptors();
  if (lock.held) {
    // flock changes the mode in place; a change of mode may wait like a lock.
    flock(lock.file, LOCK_UN);
    flock(lock.folder, LOCK_UN);
    lock.held = false;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point give_up = Clock::now() + std::chrono::milliseconds(wait_ms);
  // Another program's change lasts about a millisecond, so while several
  // callers wait their turn the pauses stay short, or the last of them would
  // sleep through the moments the game is free; a wait that lasts (someone
  // holds the game for longer) backs off to pauses that cost nothing.
  const Clock::time_point long_wait = Clock::now() + std::chrono::milliseconds(300);
  int pause_us = 100;
  for (;;) {
    if (TryBoth(mode)) {
      lock.held = true;
      return true;
    }
    const Clock::time_point now = Clock::now();
    if (now >= give_up || EndSignalled()) return false;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(give_up - now).count();
    const int sleep_us = static_cast<int>(std::min<long long>(pause_us, left));
    struct timespec pause = {0, sleep_us * 1000L};
    nanosleep(&pause, nullptr);
    pause_us = std::min(pause_us * 2, now < long_wait ? 500 : 10000);
  }
}

void UnlockGame() {
  if (!lock.held) return;
  flock(lock.file, LOCK_UN);
  flock(lock.folder, LOCK_UN);
  lock.held = false;
}

bool AcquireGameLock(int wait_seconds) { return LockGame(GameLockMode::Exclusive, wait_seconds * 1000); }
