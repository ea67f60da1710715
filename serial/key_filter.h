// What every family does to the caller's bytes before the program sees them:
// the Enter key arrives as one carriage return whether the terminal sends CR,
// CR LF or CR NUL (the LF or NUL may come in a later read), and DEL (127), the
// backspace key of most terminals, arrives as backspace (8).
#pragma once

#include <cstdint>

struct KeyFilter {
  bool AfterCarriageReturn = false;
};

// Filters one byte; returns false when the byte is swallowed.
bool FilterKey(KeyFilter& filter, uint8_t in, uint8_t& out);
