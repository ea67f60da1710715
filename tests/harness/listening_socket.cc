/*
 * Opens listening stream sockets, on TCP loopback or on a Unix path. Both functions fill in an
 * address and pass a new socket to Listen, which closes it again if binding or listening fails;
 * the caller owns the descriptor it gets.
 */
#include "tests/harness/listening_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Binds fd to address and listens; closes fd and gives -1 on failure.
int Listen(int fd, const sockaddr* address, socklen_t length) {
  if (fd < 0) return -1;
  if (bind(fd, address, length) != 0 || listen(fd, 1) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int ListenOnLoopback(int& port) {
  // sin_port stays 0, which lets the kernel choose a free port; getsockname below learns which
  // one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int fd = Listen(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), reinterpret_cast<sockaddr*>(&address),
                  sizeof address);
  if (fd < 0) return -1;
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

int ListenOnPath(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte is kept for the ending zero: with a sun_path of 108 bytes, a path of 107 fits and one
  // of 108 is refused.
  if (path.size() >= sizeof address.sun_path) return -1;
  path.copy(address.sun_path, path.size());
  return Listen(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0), reinterpret_cast<sockaddr*>(&address),
                sizeof address);
}
