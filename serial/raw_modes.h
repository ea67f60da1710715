// The raw mode of the terminal families' lines (a serial device, the caller's
// terminal): bytes pass unchanged both ways, nothing is echoed, no key raises
// a signal or stops output, and a read returns at the first byte.
#pragma once

#include <termios.h>

// Changes the input, output and local modes of t; the control modes (rate,
// character format, flow control lines) are left to the caller.
void SetRawModes(struct termios& t);
