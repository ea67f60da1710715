// The descriptors that lead to the caller, shared by the three families:
// output collected and written in few system calls, input read without ever
// blocking, the ways a connection ends, and one descriptor to wait on.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

// Output is written when this much has been collected, or on Flush.
inline constexpr size_t kLinkOutputSize = 4096;

struct CallerLink {
  bool Attached = false;
  int InFd = -1;
  int OutFd = -1;
  // A pipe's or pty's output is written through a non-blocking description
  // of its own (OutFd then), so that no write can block past a SIGHUP from
  // a BBS that stopped reading: -1 when OutFd is the descriptor as given.
  int OwnOutFd = -1;
  bool InIsSocket = false;
  bool OutIsSocket = false;
  bool InNonBlocking = false;  // reads return EAGAIN rather than wait
  bool InputEnded = false;     // end of input, EIO, a reset, a hang-up
  bool OutputFailed = false;   // a write failed for good (EPIPE, EIO, ...)
  // Readable when input, a hang-up or SIGHUP/SIGTERM arrives: an epoll set of
  // InFd, OutFd and the signal pipe; InFd itself where epoll cannot watch it
  // (a regular file, which is always readable anyway).
  int WaitFd = -1;
  bool OwnsWaitFd = false;
  std::vector<uint8_t> Output;
  std::chrono::steady_clock::time_point LastWrite{};  // of a write that sent something
  // Received bytes that the program has not read yet (families F and M).
  std::vector<uint8_t> Input;
  size_t InputHead = 0;
  // Called when input arrives while a flush waits for room to write, so that
  // a family can keep receiving during long output (the UART family).
  void (*WhileWaiting)() = nullptr;
};

// Starts using the descriptors (-1 for one that is not open: that side counts
// as ended). Installs the caller signals.
void AttachLink(CallerLink& link, int in_fd, int out_fd);
// Stops using them; the descriptors themselves are not closed.
void DetachLink(CallerLink& link);
bool LinkAttached(const CallerLink& link);

// Reads what is waiting, at most size bytes, without blocking; 0 when nothing
// is there (InputEnded tells whether anything can still come).
size_t ReadWaiting(CallerLink& link, uint8_t* buffer, size_t size);

// Blocks in poll() until WaitFd is readable.
void WaitForInput(const CallerLink& link);

// SIGHUP or SIGTERM, or a failed write.
bool LinkBroken(const CallerLink& link);

// Whether the caller is still there: no SIGHUP or SIGTERM, no failed write,
// no hang-up or error on the output side, and the input not ended unless some
// of it is still buffered (input_buffered), which the program may read first.
// Reads nothing: bytes the caller typed stay where they are.
bool LinkCarrier(CallerLink& link, bool input_buffered);

void QueueOutput(CallerLink& link, uint8_t byte);
// QueueOutput of every byte.
void QueueOutputBytes(CallerLink& link, const uint8_t* data, size_t size);
// Writes what was collected, in order; returns when all is written or the
// link is broken (the rest is then dropped).
void FlushLink(CallerLink& link);

// How long a closing family waits for the other end to take what was sent.
inline constexpr int kDrainMilliseconds = 3000;
// What a pty's reader is given to take the last output: the door cannot see
// what the BBS has read from a pty (see DrainLink).
inline constexpr int kPtyReaderMilliseconds = 1000;

// Writes what was collected, then waits until the other end has taken it
// all, at most timeout_ms, and never once the caller is gone. A BBS that
// closes the connection or stops reading the moment the program ends, or a
// close with unread input (which resets a TCP connection), then loses
// nothing:
//   a socket, a serial line: until the send queue is empty (TIOCOUTQ);
//   a pipe: until the reader has read every byte (FIONREAD, either end);
//   a pty: the slave sees nothing of what waits in the master's buffer
//     (TIOCOUTQ is always 0 there, the master's unread bytes are not
//     reported on the slave, and POLLOUT is set while the master's
//     buffer has room), so the program stays until kPtyReaderMilliseconds
//     after its last write, time for the BBS's reading loop to take it.
void DrainLink(CallerLink& link, int timeout_ms);

// CharReady and ReadChar of a family that keeps received bytes in the queue:
// receive moves what is waiting into it, carrier is the family's test.
bool QueuedCharReady(CallerLink& link, void (*receive)());
uint8_t QueuedReadChar(CallerLink& link, void (*receive)(), bool (*carrier)());

// The received-byte queue.
bool LinkHasInput(const CallerLink& link);
uint8_t TakeInput(CallerLink& link);
void AddInput(CallerLink& link, uint8_t byte);
