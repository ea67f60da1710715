/*
 * Reads and writes text files as whole buffers in memory. A reader loads its file when opened and
 * ReadTextLine moves its position forward; a writer only gathers text, and nothing is handed to
 * the file until one of the two close functions is called.
 */
#include "platform/text_file.h"

namespace {
constexpr uint8_t kDosEndOfFile = 26;
}

TextReader OpenTextReader(const std::string& name) { return {name, ReadWholeFile(name), 0}; }

TextReader OpenSysopTextReader(const std::string& name) { return {name, ReadSysopFile(name), 0}; }

bool AtEnd(const TextReader& reader) {
  return reader.position >= reader.data.size() || reader.data[reader.position] == kDosEndOfFile;
}

std::string ReadTextLine(TextReader& reader) {
  std::string line;
  while (!AtEnd(reader)) {
    uint8_t c = reader.data[reader.position++];
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF counts as one line end, or each such line would be followed by an empty one; a CR
      // alone ends the line too.
      if (reader.position < reader.data.size() && reader.data[reader.position] == '\n') {
        reader.position++;
      }
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

TextWriter CreateTextWriter(const std::string& name) { return {name, {}}; }

void WriteText(TextWriter& writer, std::string_view text) { writer.text.append(text); }

void WriteTextLine(TextWriter& writer, std::string_view line) {
  writer.text.append(line);
  writer.text.append("\r\n");
}

void CloseTextWriter(TextWriter& writer) {
  WriteWholeFile(writer.name, Bytes(writer.text.begin(), writer.text.end()));
}

FileFailure TryCloseTextWriter(TextWriter& writer) {
  return TryWriteWholeFile(writer.name, Bytes(writer.text.begin(), writer.text.end()));
}
