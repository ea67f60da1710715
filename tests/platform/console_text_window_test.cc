// The PC text window that every console form keeps: scrolling at its foot,
// wrapping at its right edge, the status area below it.
#include "platform/console_text_window.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

void Put(TextScreen& screen, std::string_view text) {
  for (char c : text) PutScreenChar(screen, static_cast<uint8_t>(c));
}

TEST(TextWindow, ScrollsAtItsFootAndLeavesTheRestAlone) {
  TextScreen s;
  ResetTextScreen(s);
  SetScreenWindow(s, 1, 24, 80, 25);
  Put(s, "status");
  SetScreenWindow(s, 1, 1, 80, 3);
  Put(s, "one\r\ntwo\r\nthree\r\nfour");
  EXPECT_EQ(ScreenRowText(s, 1), "two");
  EXPECT_EQ(ScreenRowText(s, 2), "three");
  EXPECT_EQ(ScreenRowText(s, 3), "four");
  EXPECT_EQ(ScreenRowText(s, 24), "status");
  EXPECT_EQ(WindowRow(s), 3);
  EXPECT_EQ(WindowColumn(s), 5);
}

TEST(TextWindow, WrapsAtTheRightEdgeAndScrollsWhenTheLastLineFills) {
  TextScreen s;
  ResetTextScreen(s);
  SetScreenWindow(s, 11, 2, 20, 3);  // ten columns, two lines
  Put(s, "0123456789abc");
  EXPECT_EQ(ScreenRowText(s, 2), std::string(10, ' ') + "0123456789");
  EXPECT_EQ(ScreenRowText(s, 3), std::string(10, ' ') + "abc");
  Put(s, "defghij");  // fills the last line: the window scrolls at once
  EXPECT_EQ(ScreenRowText(s, 2), std::string(10, ' ') + "abcdefghij");
  EXPECT_EQ(ScreenRowText(s, 3), "");
  EXPECT_EQ(WindowColumn(s), 1);
  EXPECT_EQ(WindowRow(s), 2);
}

TEST(TextWindow, ControlCodesActAsOnThePc) {
  TextScreen s;
  ResetTextScreen(s);
  SetScreenWindow(s, 1, 1, 80, 23);
  Put(s, "abc\b\bX");        // BS moves back without erasing
  Put(s, "\nY");             // LF moves down only
  Put(s, "\rZ\tT");          // CR returns to the window's edge; TAB to column 9
  Put(s, "\a\x1b");          // BEL rings; ESC shows its glyph
  EXPECT_EQ(ScreenRowText(s, 1), "aXc");
  EXPECT_EQ(ScreenRowText(s, 2), "Z Y     T\x1b");
  EXPECT_TRUE(s.bell);
}

TEST(TextWindow, ClearingUsesTheCurrentColours) {
  TextScreen s;
  ResetTextScreen(s);
  SetScreenWindow(s, 1, 24, 80, 25);
  s.attribute = ScreenAttribute(14, 2);
  ClearScreenWindow(s);
  EXPECT_EQ(s.cells[23][0].attribute, 0x2E);
  EXPECT_EQ(s.cells[24][79].attribute, 0x2E);
  EXPECT_EQ(s.cells[22][0].attribute, 7);  // line 23 is outside the window
  EXPECT_EQ(ScreenAttribute(20, 1), 0x94);  // 16 added: blinking red on blue
  SetScreenWindow(s, 0, 1, 80, 25);         // invalid: ignored
  EXPECT_TRUE(WindowInStatusArea(s));
  MoveScreenCursor(s, 5, 2);
  Put(s, "xyz");
  MoveScreenCursor(s, 6, 2);
  ClearScreenToEndOfLine(s);
  EXPECT_EQ(ScreenRowText(s, 25), "    x");
}

}  // namespace
