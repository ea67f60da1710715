// Descriptors the program opens for itself must not take the numbers of
// standard input, output or error when the BBS left those closed: the next
// code to use "standard input" would read the caller's socket or our pipe.
#pragma once

// Returns fd moved to a number above 2 (close-on-exec), or fd itself.
int MoveAboveStandardFiles(int fd);

// True when the descriptor is open.
bool DescriptorOpen(int fd);

// True when the descriptor is the slave side of a pseudo-terminal: what a
// BBS gives a door as its "terminal". Its line rate means nothing, and what
// is written to it waits in the master's buffer, which only the BBS can see.
bool IsPseudoTerminal(int fd);
