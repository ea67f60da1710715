// SIGHUP and SIGTERM ask a program to end: the terminal was closed, the
// machine shuts down, the BBS's caller hung up. They never end a program on
// the spot (that would leave the game's files and the local terminal as the
// signal found them): they are recorded and wake any poll() that includes
// EndSignalFd, and the program ends its own way at its next wait.
#pragma once

// Installs the handlers; later calls do nothing.
void InstallEndSignals();

// True once SIGHUP or SIGTERM has arrived; it stays true.
bool EndSignalled();

// Read end of a self-pipe: readable from the first SIGHUP or SIGTERM on. -1
// before InstallEndSignals.
int EndSignalFd();
