// Text files as the game keeps them: lines end in CR LF or LF when read, and
// in CR LF when the game writes them, as on the DOS original.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

// A text file read whole into memory; lines are taken one at a time.
struct TextReader {
  std::string name;
  Bytes data;
  size_t position = 0;
};

// Opens an existing text file of the game's; fatal when it cannot be read or
// is a symbolic link. OpenSysopTextReader: one of the sysop's own files.
TextReader OpenTextReader(const std::string& name);
TextReader OpenSysopTextReader(const std::string& name);

// True when nothing follows: no further line can be read. A DOS end-of-file
// mark (code 26) ends the text.
bool AtEnd(const TextReader& reader);

// The next line without its line end; empty at the end of the file.
std::string ReadTextLine(TextReader& reader);

// A text file being written: collected in memory, then put in place whole.
struct TextWriter {
  std::string name;
  std::string text;
};

TextWriter CreateTextWriter(const std::string& name);
void WriteText(TextWriter& writer, std::string_view text);
void WriteTextLine(TextWriter& writer, std::string_view line);  // adds CR LF
void CloseTextWriter(TextWriter& writer);                       // fatal on failure
// For a file the user named: a failure is handed back, the file left as it was.
FileFailure TryCloseTextWriter(TextWriter& writer);
