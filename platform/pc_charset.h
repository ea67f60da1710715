// The PC character set (code page 437): what each byte looks like on the PC
// text screen, for terminals that show Unicode and for those that do not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode look-alike of a screen glyph: line drawing for 179 to 218, the
// small pictures of the control codes 1 to 31 and 127, blank for 0.
char32_t PcCharUnicode(uint8_t code);

// The nearest printable ASCII character, for a terminal without UTF-8.
char PcCharAscii(uint8_t code);

void AppendUtf8(std::string& out, char32_t c);

// Every byte of the text as its look-alike, UTF-8 encoded.
std::string PcTextToUtf8(std::string_view text);
