/*
 * Checks how a TextReader splits bytes into lines at CR, LF or CR LF, and what a TextWriter puts
 * after a line.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  TextReader reader{"t", Bytes(text.begin(), text.end()), 0};
  std::vector<std::string> lines;
  while (!AtEnd(reader)) lines.push_back(ReadTextLine(reader));
  return lines;
}

}  // namespace

TEST(TextFile, LineEnds) {
  using V = std::vector<std::string>;
  EXPECT_EQ(LinesOf("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(LinesOf("a\nb\n"), (V{"a", "b"}));
  EXPECT_EQ(LinesOf("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(LinesOf("a\r\n\r\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(LinesOf("a\rb"), (V{"a", "b"}));
  // The 0x1A byte ends the text, so " junk" never becomes a line.
  EXPECT_EQ(LinesOf("a\r\n\x1a junk"), (V{"a"}));
  EXPECT_EQ(LinesOf(""), V{});
}

TEST(TextFile, WriterUsesCrLf) {
  TextWriter writer = CreateTextWriter("unused");
  WriteTextLine(writer, "12");
  WriteText(writer, "x");
  // WriteText adds no line end of its own.
  EXPECT_EQ(writer.text, "12\r\nx");
}
