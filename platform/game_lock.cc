#include "platform/game_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/program_exit.h"

namespace {

int OpenLockFile() {
  // Kept open (and so locked) until the process ends. A symbolic link in its
  // place is not followed (that would create or open a file elsewhere): the
  // program stops and names it.
  int fd = open(ResolveFileName(kGameLockFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) FatalFileError(kGameLockFileName, "open", errno);
  return fd;
}

// Whether the lock on fd was taken; fatal on anything but a lock held
// elsewhere.
bool TryLock(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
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

}  // namespace

bool AcquireGameLock(int wait_seconds) {
  const int kTriesPerSecond = 10;
  int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) FatalFileError(".", "open", errno);
  int file = OpenLockFile();
  for (int attempt = 0;; ++attempt) {
    if (TryLock(folder)) {
      if (TryLock(file) && HoldsFileAtName(file)) return true;
      // The file was replaced under its name, or an older program holds it.
      close(file);
      file = OpenLockFile();
      flock(folder, LOCK_UN);
    }
    if (attempt >= wait_seconds * kTriesPerSecond || EndSignalled()) break;
    poll(nullptr, 0, 1000 / kTriesPerSecond);
  }
  close(file);
  close(folder);
  return false;
}
