// The text file reader, over any bytes: every line comes without its line
// end, the lines and their ends together never exceed the file, and the
// reader always reaches the end.
#include <cstdlib>

#include "platform/text_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TextReader reader{"fuzz.txt", Bytes(data, data + size), 0};
  size_t lines = 0, characters = 0;
  while (!AtEnd(reader)) {
    std::string line = ReadTextLine(reader);
    if (line.find_first_of("\r\n") != std::string::npos) abort();
    characters += line.size();
    if (++lines > size || characters > size) abort();
  }
  if (!ReadTextLine(reader).empty()) abort();
  return 0;
}
