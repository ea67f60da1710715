/*
 * Moves descriptors off the standard numbers 0 to 2, and tests whether a descriptor is open.
 */
#include "platform/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

int MoveAboveStandardFiles(int fd) {
  if (fd < 0 || fd > 2) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (moved < 0) return fd;
  close(fd);
  return moved;
}

bool DescriptorOpen(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) >= 0; }
