#include "platform/descriptors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

int MoveAboveStandardFiles(int fd) {
  if (fd < 0 || fd > 2) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (moved < 0) return fd;
  close(fd);
  return moved;
}

bool DescriptorOpen(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) >= 0; }

bool IsPseudoTerminal(int fd) {
  // Slaves of the Unix 98 ptys have the majors 136 to 143, the old BSD ones 3.
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  const unsigned major_number = major(info.st_rdev);
  return (major_number >= 136 && major_number <= 143) || major_number == 3;
}
