#include "platform/game_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/program_exit.h"

bool AcquireGameLock(int wait_seconds) {
  const std::string name = ResolveFileName(kGameLockFileName);
  // Kept open (and so locked) until the process ends.
  int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) FatalFileError(kGameLockFileName, "open", errno);
  const int kTriesPerSecond = 10;
  for (int attempt = 0;; ++attempt) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) FatalFileError(kGameLockFileName, "lock", errno);
    if (attempt >= wait_seconds * kTriesPerSecond) break;
    poll(nullptr, 0, 1000 / kTriesPerSecond);
  }
  close(fd);
  return false;
}
