/*
 * Checks the helpers that turn numbers and counts into text and fit texts to a width. Each table
 * row calls its helper while the table is built, and the loop then compares the finished strings,
 * so a failure shows the two texts but not the call.
 */
#include "door/text_format.h"

#include <gtest/gtest.h>

namespace {

// NumberText drops the sign, so -32768 gives 32768, which a signed 16-bit number cannot hold;
// NumberTextWidth keeps it. The Keep functions give "0" when no character is left.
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

// Centre puts the odd space on the right: "abc" in 6 gets one before and two after.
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
  // A request for more than 255 spaces is cut to 255.
  EXPECT_EQ(Spaces(300).size(), 255u);
}

}  // namespace
