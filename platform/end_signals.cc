#include "platform/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/descriptors.h"

namespace {

volatile sig_atomic_t end_seen = 0;
int signal_pipe[2] = {-1, -1};

void OnEndSignal(int) {
  int saved = errno;
  end_seen = 1;
  char byte = 'E';
  // The pipe is never drained, so one byte is enough and a full pipe harmless.
  [[maybe_unused]] ssize_t n = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void InstallEndSignals() {
  if (signal_pipe[0] >= 0) return;
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    signal_pipe[0] = MoveAboveStandardFiles(signal_pipe[0]);
    signal_pipe[1] = MoveAboveStandardFiles(signal_pipe[1]);
  } else {
    signal_pipe[0] = signal_pipe[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write or poll returns EINTR
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool EndSignalled() { return end_seen != 0; }

int EndSignalFd() { return signal_pipe[0]; }
