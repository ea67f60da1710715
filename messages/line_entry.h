// Typing a message's lines: the editor reads the characters itself, wraps
// words at column 72 and starts each line with the word carried over.
#pragma once

#include <cstdint>

#include "model/records.h"

// Longest typed line: the 73rd character starts the next line.
inline constexpr size_t kTypedLineLimit = 72;

// Shows the ruler, then reads lines until an empty one, each stored as a
// copy of the template with the line as its Text, after line `position`,
// which goes up by one with every line. Ends with RenumberLines.
void EnterLines(int16_t& position, const MessageRecord& line_template);
