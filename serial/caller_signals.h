// Signals while a caller is connected. SIGHUP and SIGTERM mean the caller is
// gone: they are recorded and wake any poll() that includes CallerSignalFd.
// SIGPIPE is ignored (a failed write reports the loss instead), and so are the
// keyboard and job-control signals a caller's terminal could raise (SIGINT,
// SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU).
#pragma once

// Installs the handlers; later calls do nothing.
void InstallCallerSignals();

// True once SIGHUP or SIGTERM has arrived; it stays true.
bool HangupSignalled();

// Read end of the self-pipe: readable from the first SIGHUP or SIGTERM on.
// -1 before InstallCallerSignals.
int CallerSignalFd();
