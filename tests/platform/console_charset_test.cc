// The PC character set as the full-screen console shows it.
#include "platform/pc_charset.h"

#include <gtest/gtest.h>

namespace {

TEST(PcCharset, ShowsEachCodeAsItsLookAlike) {
  const struct {
    uint8_t code;
    char32_t unicode;
    char ascii;
  } cases[] = {
      {'A', U'A', 'A'},          {0, U' ', ' '},            {1, U'\u263A', 'o'},
      {27, U'\u2190', '<'},      {127, U'\u2302', '^'},     {130, U'\u00E9', 'e'},
      {179, U'\u2502', '|'},     {196, U'\u2500', '-'},     {201, U'\u2554', '+'},
      {219, U'\u2588', '#'},     {224, U'\u03B1', 'a'},     {255, U'\u00A0', ' '},
  };
  for (const auto& c : cases) {
    // The code is printed as an int, since a uint8_t would appear in the failure message as a raw
    // character.
    EXPECT_EQ(PcCharUnicode(c.code), c.unicode) << int(c.code);
    EXPECT_EQ(PcCharAscii(c.code), c.ascii) << int(c.code);
  }
  // The table samples twelve codes, while this sweep takes all 256. The counter is an int because
  // a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    EXPECT_GE(PcCharUnicode(static_cast<uint8_t>(code)), U' ') << code;
    EXPECT_GE(PcCharAscii(static_cast<uint8_t>(code)), ' ') << code;
    EXPECT_LE(PcCharAscii(static_cast<uint8_t>(code)), '~') << code;
  }
}

TEST(PcCharset, EncodesTextAsUtf8) {
  // Each byte is converted by itself: C4 BA would be one valid UTF-8 character, yet here it must
  // give two line-drawing characters.
  EXPECT_EQ(PcTextToUtf8("\xB3 Korvane \xC4\xBA"), "\u2502 Korvane \u2500\u2551");
  EXPECT_EQ(PcTextToUtf8("\x9C"), "\xC2\xA3");  // pound sign, two bytes
}

}  // namespace
