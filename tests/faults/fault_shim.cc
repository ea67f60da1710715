// Loaded into a program with LD_PRELOAD by the fault tests: counts the system
// calls by which a program writes or changes files (write, writev, pwrite,
// also of its screen output; rename, unlink, fsync, fdatasync) and, at the
// one numbered
// KORVANE_FAULT_AT, does what KORVANE_FAULT_ACTION says:
//   kill    the process is killed with SIGKILL before the call;
//   term    SIGTERM is sent to the process, then the call goes on;
//   hup     likewise SIGHUP;
//   enospc  from this call on every write and sync of a regular file fails
//           with ENOSPC (a disk that has filled up).
// KORVANE_FAULT_WHEN_FILE names a file whose appearance, instead of a count,
// starts the action (the test makes it at the moment it chooses, a caller's
// answer, say).
// KORVANE_FAULT_COUNT_FILE names a file to which the count is written at the
// end of the program (a run without a fault, to learn how many there are).
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace {

enum class Action { None, Kill, Term, Hup, NoSpace };

long fault_at = 0;
long counted = 0;
Action action = Action::None;
bool disk_full = false;
const char* when_file = nullptr;

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void ReadPlan() {
  if (const char* at = getenv("KORVANE_FAULT_AT")) fault_at = atol(at);
  when_file = getenv("KORVANE_FAULT_WHEN_FILE");
  const char* what = getenv("KORVANE_FAULT_ACTION");
  if (what == nullptr) return;
  if (strcmp(what, "kill") == 0) action = Action::Kill;
  if (strcmp(what, "term") == 0) action = Action::Term;
  if (strcmp(what, "hup") == 0) action = Action::Hup;
  if (strcmp(what, "enospc") == 0) action = Action::NoSpace;
}

__attribute__((destructor)) void ReportCount() {
  const char* path = getenv("KORVANE_FAULT_COUNT_FILE");
  if (path == nullptr) return;
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  char text[32];
  int length = snprintf(text, sizeof text, "%ld\n", counted);
  auto real_write = Real<ssize_t (*)(int, const void*, size_t)>("write");
  if (real_write(fd, text, static_cast<size_t>(length)) < 0) {
    // Nothing to be done: the test sees no count.
  }
  close(fd);
}

bool RegularFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// True when the call must fail with ENOSPC.
bool Tick(bool can_fill_disk) {
  ++counted;
  if (when_file != nullptr && access(when_file, F_OK) == 0) {
    when_file = nullptr;
    fault_at = counted;
  }
  if (counted == fault_at) {
    switch (action) {
      case Action::Kill: kill(getpid(), SIGKILL); break;
      case Action::Term: kill(getpid(), SIGTERM); break;
      case Action::Hup: kill(getpid(), SIGHUP); break;
      case Action::NoSpace: disk_full = true; break;
      case Action::None: break;
    }
  }
  return disk_full && can_fill_disk;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  if (Tick(RegularFile(fd))) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, data, size);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  static auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
  if (Tick(RegularFile(fd))) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, parts, count);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (Tick(RegularFile(fd))) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, data, size, offset);
}

int fsync(int fd) {
  static auto real = Real<int (*)(int)>("fsync");
  if (Tick(RegularFile(fd))) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = Real<int (*)(int)>("fdatasync");
  if (Tick(RegularFile(fd))) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd);
}

int rename(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  Tick(false);
  return real(from, to);
}

int unlink(const char* path) {
  static auto real = Real<int (*)(const char*)>("unlink");
  Tick(false);
  return real(path);
}

}  // extern "C"
