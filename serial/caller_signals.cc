/*
 * Sets up the ignored signals itself and passes everything about hang-ups on to the end-signal
 * functions, so this layer keeps no state.
 */
#include "serial/caller_signals.h"

#include <csignal>
#include <initializer_list>

#include "platform/end_signals.h"

void InstallCallerSignals() {
  InstallEndSignals();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int ignored : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) {
    sigaction(ignored, &ignore, nullptr);
  }
}

bool HangupSignalled() { return EndSignalled(); }

int CallerSignalFd() { return EndSignalFd(); }
