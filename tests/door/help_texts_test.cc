/*
 * Checks how help texts get the game's figures and where they come from. Each test runs in its own
 * scratch directory with a figure lookup installed, so a help file written there is found as the
 * game directory's own. What is shown is read back from the recording driver.
 */
#include "door/help_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/door/door_test_support.h"
#include "tests/harness/scratch_files.h"

namespace {

// An empty answer means the name is unknown, and the text then keeps its braces.
std::string FigureOf(std::string_view name) {
  if (name == "DaysToPlague") return "10";
  if (name == "Huge") return "32767";
  return "";
}

class HelpTextsTest : public DoorTest {
 protected:
  // The base set-up comes first because it installs the driver whose hang-up flag is changed last.
  void SetUp() override {
    DoorTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path);
    SetHelpFigures(FigureOf);
    Recorder.hang_up_when_input_ends = false;
  }
  void TearDown() override {
    SetHelpFigures(nullptr);
    // Leaves the scratch directory before it is destroyed.
    std::filesystem::current_path(previous_);
  }
  ScratchDirectory dir_;
  std::filesystem::path previous_;
};

TEST_F(HelpTextsTest, NamesInBracesBecomeTheGamesFigures) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"after {DaysToPlague} days", "after 10 days"},
      {"{DaysToPlague}{DaysToPlague}", "1010"},
      {"{Unknown} and {DaysToPlague}", "{Unknown} and 10"},
      {"a { brace, {{DaysToPlague}}", "a { brace, {10}"},
      {"unclosed {DaysToPlague", "unclosed {DaysToPlague"},
  };
  // In the doubled braces only the inner pair is a name, so one brace stays on each side of the
  // 10.
  for (const Case& c : cases) EXPECT_EQ(FillHelpFigures(c.text), c.want);
  SetHelpFigures(nullptr);
  EXPECT_EQ(FillHelpFigures("{DaysToPlague}"), "{DaysToPlague}");
}

// The sysop's file replaces the built-in text, figures and all; without it
// the built-in text is shown. Either ends with the text display's question.
TEST_F(HelpTextsTest, TheGameDirectorysFileElseTheBuiltInText) {
  // Queued beforehand, since the display waits for a key at its end.
  TypeWhenAsked(" ");
  ShowHelpText("KVHELPX.TXT", "built in, {DaysToPlague} days\r\n");
  std::string sent = TakeSent();
  EXPECT_TRUE(sent.starts_with("built in, 10 days\r\n")) << sent;
  EXPECT_NE(sent.find("End of text... Press any key to continue..."), std::string::npos);

  // The file's name is in small letters though it is asked for in capitals, and its bare line feed
  // is sent as "\r\n".
  WriteFixture(dir_.PathOf("kvhelpx.txt"), "the sysop's own: {DaysToPlague}\n");
  TypeWhenAsked(" ");
  ShowHelpText("KVHELPX.TXT", "built in\r\n");
  sent = TakeSent();
  EXPECT_TRUE(sent.starts_with("the sysop's own: 10\r\n")) << sent;
}

}  // namespace
