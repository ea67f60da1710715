#include "serial/key_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filters the pieces one after the other through one filter, as reads arrive.
std::string Filter(const std::vector<std::string>& pieces) {
  KeyFilter filter;
  std::string out;
  for (const std::string& piece : pieces) {
    for (char c : piece) {
      uint8_t byte;
      if (FilterKey(filter, static_cast<uint8_t>(c), byte)) out += static_cast<char>(byte);
    }
  }
  return out;
}

TEST(KeyFilter, OneEnterIsOneCarriageReturnAndDeleteIsBackspace) {
  struct Case {
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {{"ab\r"}, "ab\r"},
      {{"ab\r\ncd\r\n"}, "ab\rcd\r"},
      {{std::string("ab\r\0cd", 6)}, "ab\rcd"},
      {{"ab\r", "\n", "cd"}, "ab\rcd"},                 // the LF in a later read
      {{"ab\r", std::string("\0", 1), "c"}, "ab\rc"},   // the NUL in a later read
      {{"\r\r\n"}, "\r\r"},                             // two Enters
      {{"a\nb\n"}, "a\nb\n"},                           // LF alone is kept: it ends a line too
      {{"\r\n\n"}, "\r\n"},                             // only the LF right after CR goes
      {{"ab\x7f\x7f" "c"}, "ab\b\bc"},
      {{"\r\x7f"}, "\r\b"},
      {{std::string("x\0y", 3)}, std::string("x\0y", 3)},  // NUL not after CR is kept
  };
  for (const Case& c : cases) EXPECT_EQ(Filter(c.pieces), c.expected) << c.expected;
}

}  // namespace
