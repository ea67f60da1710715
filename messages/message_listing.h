// Showing the lines of the message list to the caller, with paging.
#pragma once

#include <cstdint>

// Shows the lines from FindLine(n) to the end, each as its number in three
// columns and ": " in the highlight colour, then its text in the normal
// colour. Asks "More, End, or Continuous" after every 23 lines (never again
// once answered C) and whenever a key is hit; stops at the answer E.
void ListLines(int16_t n);
