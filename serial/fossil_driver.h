// The FOSSIL family ("F"): the caller on the program's standard input and
// output, as BBS software hands a call to a door on Linux. A terminal there is
// put in raw mode with the caller's rate and the flow control chosen, and
// restored on every way out of the program. The carrier is the caller still
// being there. While closed the family reports a carrier, and output goes to
// standard output all the same.
#pragma once

#include <cstdint>
#include <string_view>

#include "serial/comm_driver.h"

extern const CommDriver FossilRoutines;

void ClearFossilOpenFlag();

// The rate and format code for BaudText: the last of 300, 1200, 2400, 4800,
// 9600, 19200, 38400 found in the text, in that order, each with no parity,
// one stop bit and eight data bits; 0 when none is found.
uint8_t FossilRateCode(std::string_view baud_text);
