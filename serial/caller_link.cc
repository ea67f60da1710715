#include "serial/caller_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "serial/caller_signals.h"
#include "serial/comm_driver.h"
#include "platform/clock.h"
#include "platform/descriptors.h"

namespace {

uint64_t write_calls = 0;

bool IsSocket(int fd) {
  struct stat info {};
  return fd >= 0 && fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

bool IsPipe(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

bool IsNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_NONBLOCK) != 0;
}

// Adds fd to the epoll set; false when epoll cannot watch it.
bool Watch(int epoll_fd, int fd, uint32_t events) {
  struct epoll_event event {};
  event.events = events;
  event.data.fd = fd;
  // EEXIST counts as success: when one descriptor is both InFd and OutFd, the second add fails
  // this way and the EPOLLIN registration made first stays in force.
  return epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &event) == 0 || errno == EEXIST;
}

bool SameFile(int a, int b) {
  struct stat x {}, y {};
  return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino &&
         x.st_rdev == y.st_rdev;
}

// A blocking write to a pipe or pty that nobody reads any more waits for
// ever: a SIGHUP that came just before it is not seen. A description of our
// own, opened again through /proc, can be non-blocking without changing the
// one the BBS shares with us; -1 when there is none.
int NonBlockingOutput(int fd) {
  if (fd < 0 || IsNonBlocking(fd) || (!IsPipe(fd) && !IsPseudoTerminal(fd))) return -1;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  int own = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (own < 0) return -1;
  own = MoveAboveStandardFiles(own);
  if (!SameFile(own, fd)) {
    close(own);
    return -1;
  }
  return own;
}

// Sets the fallback, InFd itself, first, so every early return leaves a usable WaitFd; the epoll
// set replaces it only once it watches both the input and the signal pipe.
void MakeWaitFd(CallerLink& link) {
  link.WaitFd = link.InFd;
  link.OwnsWaitFd = false;
  int epoll_fd = MoveAboveStandardFiles(epoll_create1(EPOLL_CLOEXEC));
  if (epoll_fd < 0) return;
  bool usable = link.InFd < 0 || Watch(epoll_fd, link.InFd, EPOLLIN);
  if (usable && CallerSignalFd() >= 0) usable = Watch(epoll_fd, CallerSignalFd(), EPOLLIN);
  // Only errors and hang-ups of the output side, which epoll always reports.
  if (usable && link.OutFd >= 0) Watch(epoll_fd, link.OutFd, 0);
  if (!usable) {
    close(epoll_fd);
    return;
  }
  link.WaitFd = epoll_fd;
  link.OwnsWaitFd = true;
}

bool FatalReadError(int error) { return error != EAGAIN && error != EWOULDBLOCK && error != EINTR; }

// Whether the input side has ended, found without reading a byte: what the
// caller typed stays for whoever reads it, in this program or the next. A
// socket is peeked at; a terminal or pipe reports a hang-up with nothing
// left to read. Other files tell only by a read.
void NoticeInputEnd(CallerLink& link) {
  if (link.InputEnded || link.InFd < 0) return;
  struct pollfd p {link.InFd, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) <= 0) return;
  if (p.revents & POLLNVAL) {
    link.InputEnded = true;
  } else if (link.InIsSocket) {
    uint8_t byte;
    ssize_t n = recv(link.InFd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0 || (n < 0 && FatalReadError(errno))) link.InputEnded = true;
  } else if ((p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN)) {
    link.InputEnded = true;
  }
}

// One read attempt; -1 with errno when nothing was read.
ssize_t ReadOnce(CallerLink& link, uint8_t* buffer, size_t size) {
  if (link.InIsSocket) return recv(link.InFd, buffer, size, MSG_DONTWAIT);
  // A read from a blocking descriptor would wait, so poll asks first; the descriptor's own flags,
  // which other processes may share, stay unchanged.
  if (!link.InNonBlocking) {
    struct pollfd p {link.InFd, POLLIN, 0};
    int ready = poll(&p, 1, 0);
    if (ready <= 0) {
      // A poll that finds nothing does not set errno; without EAGAIN here, ReadWaiting could take
      // a stale error for the end of input.
      errno = ready == 0 ? EAGAIN : errno;
      return -1;
    }
    if (p.revents & POLLNVAL) {
      errno = EBADF;
      return -1;
    }
  }
  return read(link.InFd, buffer, size);
}

ssize_t WriteOnce(const CallerLink& link, const uint8_t* data, size_t size) {
  // Only a socket is made non-blocking for the call; a blocking terminal or pipe waits inside
  // write() and so does not reach WaitForRoom.
  if (link.OutIsSocket) return send(link.OutFd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
  return write(link.OutFd, data, size);
}

// Waits for room to write, receiving meanwhile when the family asks for it;
// stalled_since is when the other end last took something. A caller's side
// that takes nothing for the port's stall limit is gone.
void WaitForRoom(CallerLink& link, long long stalled_since) {
  const int limit = Comm.Port.OutputStallSeconds;
  if (limit > 0 && WallClockSeconds() - stalled_since >= limit) {
    link.OutputFailed = true;
    return;
  }
  struct pollfd fds[3] = {{link.OutFd, POLLOUT, 0}, {CallerSignalFd(), POLLIN, 0}, {-1, POLLIN, 0}};
  if (link.WhileWaiting != nullptr && !link.InputEnded) fds[2].fd = link.InFd;
  if (poll(fds, 3, limit > 0 ? 1000 : -1) > 0 && (fds[2].revents != 0) && link.WhileWaiting != nullptr) {
    link.WhileWaiting();
  }
}

}  // namespace

void AttachLink(CallerLink& link, int in_fd, int out_fd) {
  InstallCallerSignals();
  link.Attached = true;
  link.InFd = in_fd;
  link.OutFd = out_fd;
  link.InIsSocket = IsSocket(in_fd);
  link.OutIsSocket = IsSocket(out_fd);
  link.InNonBlocking = in_fd >= 0 && IsNonBlocking(in_fd);
  link.InputEnded = !DescriptorOpen(in_fd);
  link.OutputFailed = !DescriptorOpen(out_fd);
  link.OwnOutFd = link.OutIsSocket || link.OutputFailed ? -1 : NonBlockingOutput(out_fd);
  if (link.OwnOutFd >= 0) link.OutFd = link.OwnOutFd;
  link.Output.clear();
  link.Output.reserve(kLinkOutputSize);
  link.Input.clear();
  link.InputHead = 0;
  MakeWaitFd(link);
}

void DetachLink(CallerLink& link) {
  if (link.OwnsWaitFd) close(link.WaitFd);
  if (link.OwnOutFd >= 0) close(link.OwnOutFd);
  link.OwnOutFd = -1;
  link.WaitFd = -1;
  link.OwnsWaitFd = false;
  link.InFd = link.OutFd = -1;
  link.Attached = false;
  link.Output.clear();
  link.Input.clear();
  link.InputHead = 0;
}

bool LinkAttached(const CallerLink& link) { return link.Attached; }

// size must be above 0: a read of no bytes can return 0, which counts here as the end of input.
size_t ReadWaiting(CallerLink& link, uint8_t* buffer, size_t size) {
  if (link.InputEnded) return 0;
  ssize_t n = ReadOnce(link, buffer, size);
  if (n > 0) return static_cast<size_t>(n);
  if (n == 0 || FatalReadError(errno)) link.InputEnded = true;
  return 0;
}

// Waking does not promise a byte, since a hang-up, a signal or an interrupted poll also ends the
// wait; callers must check again.
void WaitForInput(const CallerLink& link) {
  struct pollfd p {link.WaitFd, POLLIN, 0};
  poll(&p, 1, -1);
}

bool LinkBroken(const CallerLink& link) { return HangupSignalled() || link.OutputFailed; }

bool LinkCarrier(CallerLink& link, bool input_buffered) {
  if (LinkBroken(link)) return false;
  // No events are requested because poll reports errors and hang-ups regardless.
  struct pollfd p {link.OutFd, 0, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
    link.OutputFailed = true;
    return false;
  }
  NoticeInputEnd(link);
  return !link.InputEnded || input_buffered;
}

void QueueOutput(CallerLink& link, uint8_t byte) {
  if (link.OutputFailed) return;
  link.Output.push_back(byte);
  if (link.Output.size() >= kLinkOutputSize) FlushLink(link);
}

void QueueOutputBytes(CallerLink& link, const uint8_t* data, size_t size) {
  while (size > 0 && !link.OutputFailed) {
    const size_t room = link.Output.size() < kLinkOutputSize ? kLinkOutputSize - link.Output.size() : 0;
    const size_t taken = std::min(room, size);
    link.Output.insert(link.Output.end(), data, data + taken);
    data += taken;
    size -= taken;
    if (link.Output.size() >= kLinkOutputSize) FlushLink(link);
  }
}

void FlushLink(CallerLink& link) {
  size_t done = 0;
  long long stalled_since = WallClockSeconds();
  while (done < link.Output.size() && !LinkBroken(link)) {
    ssize_t n = WriteOnce(link, link.Output.data() + done, link.Output.size() - done);
    if (n > 0) {
      ++write_calls;
      link.LastWrite = std::chrono::steady_clock::now();
      stalled_since = WallClockSeconds();
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitForRoom(link, stalled_since);
    } else if (!(n < 0 && errno == EINTR)) {
      link.OutputFailed = true;
    }
  }
  link.Output.clear();
}

void DrainLink(CallerLink& link, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  FlushLink(link);
  if (link.OutFd < 0 || LinkBroken(link)) return;
  // A hang-up (the pipe's reader gone, the pty's master closed) or SIGHUP
  // ends any wait here.
  struct pollfd p[2] = {{link.OutFd, 0, 0}, {CallerSignalFd(), POLLIN, 0}};
  if (IsPseudoTerminal(link.OutFd)) {
    if (link.LastWrite == Clock::time_point{}) return;  // nothing was sent
    // One wait, so that a clock that stands still cannot hold it.
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - link.LastWrite).count();
    const long long wait_ms = std::min<long long>(timeout_ms, kPtyReaderMilliseconds - since);
    if (wait_ms > 0) poll(p, 2, static_cast<int>(wait_ms));
    return;
  }
  // Bytes not yet taken by the other end, looked at every 10 ms: a socket's
  // send queue (SIOCOUTQ is the same request), a serial line's output
  // buffer, a pipe's unread bytes.
  const unsigned long request = IsPipe(link.OutFd) ? FIONREAD : TIOCOUTQ;
  for (int waited = 0; waited < timeout_ms && !LinkBroken(link); waited += 10) {
    int queued = 0;
    if (ioctl(link.OutFd, request, &queued) != 0 || queued <= 0) return;
    if (poll(p, 2, 10) > 0 && (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;
  }
}

bool LinkHasInput(const CallerLink& link) { return link.InputHead < link.Input.size(); }

// Call only when LinkHasInput is true, as the index is not checked. Bytes already taken stay in
// the vector until the last one is read, then both are reset.
uint8_t TakeInput(CallerLink& link) {
  uint8_t byte = link.Input[link.InputHead++];
  if (link.InputHead == link.Input.size()) {
    link.Input.clear();
    link.InputHead = 0;
  }
  return byte;
}

void AddInput(CallerLink& link, uint8_t byte) { link.Input.push_back(byte); }

bool QueuedCharReady(CallerLink& link, void (*receive)()) {
  if (!link.Attached) return false;
  if (!LinkHasInput(link)) receive();
  return LinkHasInput(link);
}

// Queued bytes are handed out before the carrier is tested, so what arrived ahead of a hang-up is
// still read.
uint8_t QueuedReadChar(CallerLink& link, void (*receive)(), bool (*carrier)()) {
  while (link.Attached) {
    if (QueuedCharReady(link, receive)) return TakeInput(link);
    if (!carrier()) break;
    WaitForInput(link);
  }
  return 0;
}

uint64_t CommOutputWrites() { return write_calls; }
