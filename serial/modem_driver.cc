/*
 * Carries the caller's bytes over one connected stream socket, with all state in the single
 * `modem` object. Received bytes pass through the telnet filter and then the key filter into the
 * link's input queue, which the ready and read calls draw on; sent bytes are queued on the same
 * link. Opening an open port or closing a closed one ends the program, while the other driver
 * calls on a closed port do no I/O.
 */
#include "serial/modem_driver.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/caller_link.h"
#include "serial/connection_options.h"
#include "serial/key_filter.h"
#include "serial/socket_connect.h"
#include "serial/telnet_filter.h"

namespace {

constexpr int kMisuseExitCode = 4;
constexpr int kNoDriverExitCode = 1;
constexpr int kConnectTimeoutMs = 10000;

struct ModemState {
  bool Open = false;
  int Fd = -1;
  TelnetFilter Telnet;
  KeyFilter Keys;
  CallerLink Link;
  bool CleanupRegistered = false;
};

ModemState modem;

[[noreturn]] void NotInstalled(const std::string& reason) {
  ConsoleWriteLine(" " + reason);
  ConsoleWriteLine("Modem driver is not installed!  Aborting program!");
  ExitProgram(kNoDriverExitCode);
}

// The caller's socket; does not return without one.
int FindCaller() {
  ConnectionChoice choice = ChosenConnection();
  std::string reason;
  // A descriptor of 0 or more wins over a connect address, which is tried only when no descriptor
  // was given.
  if (choice.SocketFd >= 0) {
    if (!IsConnectedStream(choice.SocketFd, reason)) {
      NotInstalled("Socket descriptor " + std::to_string(choice.SocketFd) + " from " + choice.Source +
                   " is not a connected stream socket: " + reason);
    }
    return choice.SocketFd;
  }
  if (!choice.ConnectAddress.empty()) {
    int fd = ConnectToCaller(choice.ConnectAddress, kConnectTimeoutMs, reason);
    if (fd < 0) NotInstalled("Cannot connect to " + choice.ConnectAddress + ": " + reason);
    return fd;
  }
  NotInstalled("No connection given: use --socket-fd or --connect, or KORVANE_SOCKET_FD or KORVANE_CONNECT");
}

void Receive() {
  uint8_t chunk[1024];
  size_t n = ReadWaiting(modem.Link, chunk, sizeof chunk);
  // Filtering in place works because the output is never longer than the input: 255 251 1 65
  // shrinks to the single byte 65. Telnet goes first so that the key filter sees only the caller's
  // own bytes.
  n = FilterTelnet(modem.Telnet, chunk, n, chunk);
  for (size_t i = 0; i < n; ++i) {
    uint8_t byte;
    if (FilterKey(modem.Keys, chunk[i], byte)) AddInput(modem.Link, byte);
  }
}

void ModemOpenPort() {
  if (modem.Open) {
    ConsoleWriteLine("Error, ModemDrive Open called twice with no intervening close!");
    ExitProgram(kMisuseExitCode);
  }
  modem.Fd = FindCaller();
  // Both filters keep state between reads, so they start afresh here; otherwise half a telnet
  // command or a pending carriage return from an earlier connection could swallow the first bytes
  // of this one.
  modem.Telnet = {};
  modem.Keys = {};
  AttachLink(modem.Link, modem.Fd, modem.Fd);
  modem.Open = true;
  if (!modem.CleanupRegistered) {
    // A program that ends without closing the port still lets what it sent arrive.
    RegisterCleanup([] {
      if (modem.Open) DrainLink(modem.Link, kDrainMilliseconds);
    });
    // The port may be opened again after a close, and this flag keeps the cleanup from being
    // registered twice.
    modem.CleanupRegistered = true;
  }
}

void ModemClosePort() {
  if (!modem.Open) {
    ConsoleWriteLine(" error, close called when not open! ModemDrive internals");
    ExitProgram(kMisuseExitCode);
  }
  // Queued output has to drain while the link is attached and the descriptor still open.
  DrainLink(modem.Link, kDrainMilliseconds);
  DetachLink(modem.Link);
  close(modem.Fd);
  modem.Fd = -1;
  modem.Open = false;
}

bool ModemCarrierPresent() {
  if (!modem.Open) return true;
  return LinkCarrier(modem.Link, LinkHasInput(modem.Link));
}

bool ModemCharReady() { return modem.Open && QueuedCharReady(modem.Link, Receive); }

uint8_t ModemReadChar() {
  return modem.Open ? QueuedReadChar(modem.Link, Receive, ModemCarrierPresent) : 0;
}

void ModemSendChar(uint8_t byte) {
  if (!modem.Open) return;
  QueueOutput(modem.Link, byte);
  if (byte == kTelnetIac) QueueOutput(modem.Link, byte);
}

// A telnet IAC byte goes out twice, so text that holds one goes byte by byte.
void ModemSendBytes(const uint8_t* data, size_t size) {
  if (!modem.Open) return;
  if (std::memchr(data, kTelnetIac, size) == nullptr) {
    QueueOutputBytes(modem.Link, data, size);
    return;
  }
  // Sending 10 255 20 this way queues 10 255 255 20.
  for (size_t k = 0; k < size; ++k) ModemSendChar(data[k]);
}

void ModemFlush() {
  if (modem.Open) FlushLink(modem.Link);
}

int ModemInputFd() { return modem.Open ? modem.Link.WaitFd : -1; }

}  // namespace

const CommDriver ModemRoutines = {
    .OpenPort = ModemOpenPort,
    .ClosePort = ModemClosePort,
    .CarrierPresent = ModemCarrierPresent,
    .CharReady = ModemCharReady,
    .ReadChar = ModemReadChar,
    .SendChar = ModemSendChar,
    .Flush = ModemFlush,
    .SendBytes = ModemSendBytes,
    .InputFd = ModemInputFd,
    .Port = {},
};

// Only the flag changes: the descriptor stays open, a later open is accepted, and the exit cleanup
// no longer drains the link.
void ClearModemOpenFlag() { modem.Open = false; }
