// Output to the caller and the local screen, and colour changes. In local
// mode everything goes to the local screen only; with a caller it goes to the
// caller, and to the local screen too while snooping. The output looks at the
// carrier as it goes (at its first call, then once per few kilobytes sent or
// after a pause) and ends the call when it is gone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/colour_role.h"
#include "platform/text_file.h"

void PrintLine(std::string_view text);  // text, then CR LF
void PrintText(std::string_view text);
// To the caller only: no local copy, no line end. Only with a caller.
void SendRemote(std::string_view text);
// An empty line, the text in the error colour, an empty line.
void PrintError(std::string_view text);

// To the open file as one line (or piece of a line) when to_file is set,
// otherwise to the terminal.
void PrintLineOrFile(std::string_view text, bool to_file, TextWriter& file);
void PrintTextOrFile(std::string_view text, bool to_file, TextWriter& file);

// Colour changes; nothing happens without ANSI or when the colour is already
// in force. Foreground 0..31 (16..31 blinking), background 0..7.
void SetColours(int16_t foreground, int16_t background);
void SetForeground(int16_t foreground);
void SetForeground(ColourRole role);
// SetColours(colour, current background); returns "" to begin a text with.
std::string ColourText(int16_t colour);
std::string ColourText(ColourRole role);
// The text in the normal colour, its first part from open to close (both
// included, close after open) in the highlight colour; no line end.
void PrintHighlighted(std::string_view text, char open, char close);

// "Date: " and the day right-aligned in 4 columns and a blank; no line end.
void PrintDay(int16_t day);

// Local screen only, whatever the mode: the sysop's own messages.
void WriteLocalLine(std::string_view line);
void WriteLocalText(std::string_view text);
