/*
 * Sets the slave's terminal modes through a descriptor that is either kept or closed again; -1
 * marks an end as closed, so HangUp and CloseSlave may be repeated and the destructor can run
 * both.
 */
#include "tests/harness/pty_pair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair(bool open_slave) {
  master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
  slave_path = ptsname(master);
  int fd = open(slave_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct termios t {};
  tcgetattr(fd, &t);
  t.c_iflag |= ICRNL;
  t.c_oflag |= OPOST | ONLCR;
  t.c_lflag |= ECHO | ICANON | ISIG;
  tcsetattr(fd, TCSANOW, &t);
  if (open_slave) {
    slave = fd;
  } else {
    close(fd);
  }
}

PtyPair::~PtyPair() {
  HangUp();
  CloseSlave();
}

void PtyPair::HangUp() {
  if (master >= 0) close(master);
  master = -1;
}

void PtyPair::CloseSlave() {
  if (slave >= 0) close(slave);
  slave = -1;
}
