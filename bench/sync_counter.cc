// Loaded into a program with LD_PRELOAD by the change benchmark: counts the
// syncs it asks for (fsync, fdatasync, syncfs, of files and folders alike),
// the bytes it writes to regular files and its renames, and writes the three
// numbers to the file KORVANE_SYNC_COUNT_FILE names when the program ends.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

long syncs = 0;
long long bytes = 0;
long renames = 0;

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool RegularFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

void CountWritten(int fd, ssize_t written) {
  if (written > 0 && RegularFile(fd)) bytes += written;
}

__attribute__((destructor)) void Report() {
  const char* path = getenv("KORVANE_SYNC_COUNT_FILE");
  if (path == nullptr) return;
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char text[96];
  const int length = snprintf(text, sizeof text, "%ld %lld %ld\n", syncs, bytes, renames);
  auto real_write = Real<ssize_t (*)(int, const void*, size_t)>("write");
  if (real_write(fd, text, static_cast<size_t>(length)) < 0) {
    // The benchmark sees no count and says so.
  }
  close(fd);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  const ssize_t written = real(fd, data, size);
  CountWritten(fd, written);
  return written;
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  static auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
  const ssize_t written = real(fd, parts, count);
  CountWritten(fd, written);
  return written;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  const ssize_t written = real(fd, data, size, offset);
  CountWritten(fd, written);
  return written;
}

int fsync(int fd) {
  static auto real = Real<int (*)(int)>("fsync");
  ++syncs;
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = Real<int (*)(int)>("fdatasync");
  ++syncs;
  return real(fd);
}

int syncfs(int fd) {
  static auto real = Real<int (*)(int)>("syncfs");
  ++syncs;
  return real(fd);
}

int rename(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  ++renames;
  return real(from, to);
}

}  // extern "C"
