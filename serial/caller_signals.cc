#include "serial/caller_signals.h"

#include "serial/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t hangup_seen = 0;
int signal_pipe[2] = {-1, -1};

void OnHangup(int) {
  int saved = errno;
  hangup_seen = 1;
  char byte = 'H';
  // The pipe is never drained, so one byte is enough and a full pipe harmless.
  [[maybe_unused]] ssize_t n = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write or poll returns EINTR
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallCallerSignals() {
  if (signal_pipe[0] >= 0) return;
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    signal_pipe[0] = MoveAboveStandardFiles(signal_pipe[0]);
    signal_pipe[1] = MoveAboveStandardFiles(signal_pipe[1]);
  } else {
    signal_pipe[0] = signal_pipe[1] = -1;
  }
  Handle(SIGHUP, OnHangup);
  Handle(SIGTERM, OnHangup);
  for (int ignored : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) Handle(ignored, SIG_IGN);
}

bool HangupSignalled() { return hangup_seen != 0; }

int CallerSignalFd() { return signal_pipe[0]; }
