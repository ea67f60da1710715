/*
 * Pins the exact output of the text helpers for numbers, layout and word wrapping. Table rows call
 * the helper while the table is built, then a loop compares each result with its literal. The
 * tests share no state.
 */
#include "door/text_format.h"

#include <gtest/gtest.h>

namespace {

// NumberText drops the sign, NumberTextWidth keeps it: -5 gives "5", but "  -5" in width 4. With
// no digit left, KeepDigits falls back to "0".
TEST(TextFormatTest, Numbers) {
  struct Case {
    std::string got;
    const char* want;
  } cases[] = {
      {NumberText(-5), "5"},
      {NumberText(0), "0"},
      {NumberText(-32768), "32768"},
      {NumberTextWidth(-5, 4), "  -5"},
      {NumberTextWidth(12345, 3), "12345"},  // wider numbers are not cut
      {CountText(0, "ship"), "0 ships"},
      {CountText(1, "ship"), "1 ship"},
      {CountText(3, "ship"), "3 ships"},
      {PluralText(-1, "day"), "days"},
      {KeepDigits("abc"), "0"},
      {KeepDigits("-1a2"), "12"},
      {KeepNumberCharacters("x-12+"), "-12+"},
      {KeepNumberCharacters(""), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// When the spare blanks are odd, Centre puts the extra one on the right: "abc" in 6 has three, one
// before and two after.
TEST(TextFormatTest, LayoutOfTexts) {
  struct Case {
    std::string got;
    const char* want;
  } cases[] = {
      {Centre("abc", 6), " abc  "},
      {Centre("abcd", 6), " abcd "},
      {Centre("Korvane", 17), "     Korvane     "},
      {Centre("abcdef", 4), "abcd"},
      {Pad("abcdef", 4), "abcd"},
      {Pad("ab", 4), "ab  "},
      {Spaces(3), "   "},
      {Spaces(-1), ""},
      {TwoDigits(""), "00"},
      {TwoDigits("7"), "07"},
      {TwoDigits("12"), "12"},
      {TwoDigits("123"), "12"},
      {StripComment("12 ; twelve"), "12 "},
      {StripComment("no comment"), "no comment"},
      {TrimTrailing("  a b  "), "  a b"},
      {TrimLeading("  a b  "), "a b  "},
      {TrimLeading("   "), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_TRUE(IsBlankText(""));
  EXPECT_TRUE(IsBlankText("   "));
  EXPECT_FALSE(IsBlankText(" x "));
  // The length is capped at 255, so a request for 300 comes back shorter.
  EXPECT_EQ(Spaces(300).size(), 255u);
}

}  // namespace

namespace {

using Lines = std::vector<std::string>;

// The three-blank indent counts towards the width: at 9, "   three" takes 8, so "four" needs
// another line. A word longer than the width stays whole and overruns it.
TEST(TextFormatTest, WrapAtWordsBreaksAtBlanksAndIndentsTheRest) {
  struct Case {
    std::string text;
    size_t width;
    Lines want;
  } cases[] = {
      {"fits as it is ", 14, {"fits as it is "}},
      {"one two three four", 9, {"one two", "   three", "   four"}},
      {"a  run   of blanks", 7, {"a  run", "   of", "   blanks"}},
      {"short averyveryverylongword end", 10, {"short", "   averyveryverylongword", "   end"}},
      {"averyveryverylongword", 5, {"averyveryverylongword"}},
      {"trailing       ", 8, {"trailing       "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapAtWords(c.text, c.width), c.want);
  }
  // Every word kept, in order, and every line within the width.
  const std::string text =
      " Your 30 ships arrived at Aldebaran Outer Colony of the Far Reach(AB) It had 100 ships of ";
  std::string words;
  for (const std::string& line : WrapAtWords(text)) {
    EXPECT_LE(line.size(), kScreenLineWidth);
    words += " " + line;
  }
  // Wrapping changes the blanks, so runs shrink to one and leading ones go before comparing. A
  // final blank survives, so the last line must keep it.
  auto squeeze = [](std::string s) {
    std::string out;
    for (char c : s) {
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    }
    return out;
  };
  EXPECT_EQ(squeeze(words), squeeze(text));
}

}  // namespace
