/*
 * Gets a stream socket to the caller by address, or checks one that was handed over. The address
 * form picks the Unix or the TCP path, and both go through ConnectTo, which starts a non-blocking
 * connect and lets FinishConnect wait for its result. Error numbers travel up as plain ints and
 * become text only in the outer functions. A descriptor that is returned belongs to the caller and
 * is still non-blocking.
 */
#include "serial/socket_connect.h"

#include "platform/descriptors.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Waits for a non-blocking connect; 0 or the error number.
int FinishConnect(int fd, int timeout_ms) {
  struct pollfd p {fd, POLLOUT, 0};
  int ready;
  do {
    ready = poll(&p, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return ETIMEDOUT;
  if (ready < 0) return errno;
  // A refused connect also wakes the poll, so readiness alone proves nothing; SO_ERROR holds the
  // real outcome, 0 when connected.
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

int ConnectTo(int family, const sockaddr* address, socklen_t length, int timeout_ms, int& error) {
  int fd = MoveAboveStandardFiles(socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd < 0) {
    error = errno;
    return -1;
  }
  // errno is copied at once, so the close below cannot change what is reported.
  error = connect(fd, address, length) == 0 ? 0 : errno;
  if (error == EINPROGRESS || error == EAGAIN) error = FinishConnect(fd, timeout_ms);
  if (error != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int ConnectUnix(const std::string& path, int timeout_ms, std::string& reason) {
  sockaddr_un address {};
  address.sun_family = AF_UNIX;
  // The size itself is refused too, which keeps one zero byte after the longest path: with a
  // 108-byte sun_path, 107 characters fit.
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    reason = "the socket path is empty or too long";
    return -1;
  }
  std::memcpy(address.sun_path, path.data(), path.size());
  int error = 0;
  int fd = ConnectTo(AF_UNIX, reinterpret_cast<sockaddr*>(&address), sizeof address, timeout_ms, error);
  if (fd < 0) reason = std::strerror(error);
  return fd;
}

int ConnectTcp(const std::string& address, int timeout_ms, std::string& reason) {
  // The last colon separates the port, since a v6 host has colons of its own: "[::1]:2323" gives
  // "[::1]" and "2323", and the brackets come off below.
  size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) {
    reason = "expected HOST:PORT or unix:PATH";
    return -1;
  }
  std::string host = address.substr(0, colon);
  std::string port = address.substr(colon + 1);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  addrinfo hints {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // The port must be a number; a service name such as "telnet" is refused.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (int status = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); status != 0) {
    reason = gai_strerror(status);
    return -1;
  }
  int fd = -1;
  int error = 0;
  // Tries the addresses in the resolver's order until one connects; if none does, the reason is
  // that of the last one tried.
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ConnectTo(a->ai_family, a->ai_addr, a->ai_addrlen, timeout_ms, error);
  }
  freeaddrinfo(found);
  if (fd < 0) reason = std::strerror(error);
  return fd;
}

}  // namespace

int ConnectToCaller(const std::string& address, int timeout_ms, std::string& reason) {
  if (address.starts_with("unix:")) return ConnectUnix(address.substr(5), timeout_ms, reason);
  return ConnectTcp(address, timeout_ms, reason);
}

bool IsConnectedStream(int fd, std::string& reason) {
  int type = 0;
  socklen_t length = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (type != SOCK_STREAM) {
    reason = "not a stream socket";
    return false;
  }
  // Only a socket with a peer passes; a listening or never connected one fails here with ENOTCONN.
  sockaddr_storage peer {};
  length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}
