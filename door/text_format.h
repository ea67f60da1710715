// Small text builders for the lines the programs show. Results marked
// "max 20" are cut to their first 20 characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock_text.h"  // TimeText, DateText

std::string NumberText(int n);               // digits only, no sign: -5 gives 5; max 20
std::string NumberTextWidth(int n, int width);  // signed, right-aligned, never cut below its width; max 20
// NumberTextWidth appended to text, without a string of its own.
void AppendNumberTextWidth(std::string& text, int n, int width);
// NumberTextWidth written at `at` (room for 20 characters, which it may
// fill with blanks beyond the end it returns); the end.
char* WriteNumberTextWidth(char* at, int n, int width);
std::string PluralText(int count, std::string_view word);  // word, + "s" unless count is 1
std::string CountText(int count, std::string_view word);   // "3 ships", "1 ship"

std::string KeepDigits(std::string_view text);            // "0" when no digit is left
std::string KeepNumberCharacters(std::string_view text);  // digits, "+" and "-"; "0" when none
std::string StripComment(std::string_view text);          // the text before its first ";"
bool IsBlankText(std::string_view text);                  // all blanks, or empty
std::string TwoDigits(std::string_view text);             // "00", "0x", "xy", first two

std::string Spaces(int n);                       // max 255
std::string Centre(std::string_view text, int width);  // extra blank on the right
std::string Pad(std::string_view text, int width);     // padded or cut to width
std::string TrimTrailing(std::string_view text);
std::string TrimLeading(std::string_view text);
// Every character outside 32..126 (a tab, XOFF, a control code, a byte above
// 126) as a blank: for text that one player types and another's terminal
// shows.
std::string PrintableText(std::string_view text);
// One character as PrintableText shows it.
inline char PrintableCharacter(char c) { return c < 32 || c > 126 ? ' ' : c; }

// The screen's width for a line: 79 characters leave the last column free,
// where many terminals would wrap on their own.
inline constexpr size_t kScreenLineWidth = 79;

// The text as lines of at most `width` characters, broken at a run of
// blanks (dropped at the break), each line after the first starting with
// `indent`. A word too long for a line of its own is left whole. A text that
// fits is the one line, unchanged.
std::vector<std::string> WrapAtWords(std::string_view text, size_t width = kScreenLineWidth,
                                     std::string_view indent = "   ");
