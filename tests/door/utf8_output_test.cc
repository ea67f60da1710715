// With the UTF-8 setting every character that leaves for the caller is
// turned from the PC character set into UTF-8: the program's lines, the
// status characters and text files; control codes and colours pass as they are.
#include <gtest/gtest.h>

#include <string>

#include "door/prompts.h"
#include "door/status_line.h"
#include "door/terminal_output.h"
#include "tests/door/door_test_support.h"
#include "tests/harness/scratch_files.h"

namespace {

class Utf8Output : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    Settings.Utf8Output = true;
  }
  ScratchDirectory directory_;
};

TEST_F(Utf8Output, BoxCharactersAndColoursOfALine) {
  Session.AnsiOn = true;
  PrintLine(ColourText(kHighlightColour) + "\xC9\xCD\xCD\xBB \xB3 caf\x82 \xFE\x07");
  EXPECT_EQ(TakeSent(), Esc("[0;40;37;1m") + "╔══╗ │ café ■\a\r\n");
  Settings.Utf8Output = false;
  PrintText("\xC9\xB3");
  EXPECT_EQ(TakeSent(), "\xC9\xB3") << "the PC character set by default";
}

TEST_F(Utf8Output, TheStatusCharacters) {
  Settings.UserName = "Joe";
  Session.GameTitle = "Korvane";
  Session.GameVersion = "2.05";
  Session.StartTime = "12:00";
  StatusLines lines = StatusLineTexts("12:34:56");
  PrintLine(lines.First);
  PrintLine(lines.Second);
  EXPECT_EQ(TakeSent(),
            " On<CHAT>Off │ F9 Snoop │ $$ Quenvardistelmor $$ │ Joe                      \r\n"
            " F10  │  Esc │ F1 Eject │       Korvane     2.05 │ On:12:00 Now:12:34:56<COM1>\r\n");
}

TEST_F(Utf8Output, ATextFileWithHighCharacters) {
  const std::string name = directory_.PathOf("high.txt");
  WriteFixture(name, "\xDA\xC4\xBF\r\n\xC0\xC4\xD9 \x9C\xE1\r\n");
  TypeWhenAsked(" ");  // the key that ends the text
  PrintTextFile(name, true);
  EXPECT_EQ(TakeSent(), "┌─┐\r\n└─┘ £ß\r\n\r\nEnd of text... Press any key to continue...\r\n");
}

}  // namespace
