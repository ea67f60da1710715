/*
 * Checks what the caller is sent when stored lines are listed: numbers, colours and the question
 * that interrupts the output. Answers are queued before ListLines runs, as it takes them while it
 * prints. The question comes after 23 lines or as soon as a key is waiting.
 */
#include "messages/message_listing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "messages/message_lines.h"
#include "tests/door/door_test_support.h"

namespace {

class ListLinesTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    ResetMessageLists();
  }
  void TearDown() override { ReleaseAllLines(); }
  static void Compose(int lines) {
    for (int n = 1; n <= lines; ++n) {
      MessageRecord record;
      record.Text = "line " + std::to_string(n);
      ASSERT_TRUE(InsertLineAfter(record, kMaxMessageLines));
    }
    // The last insertion leaves its line without a proper number, and the listing prints these
    // numbers.
    RenumberLines();
  }
  static int Count(const std::string& text, const std::string& piece) {
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
  }
};

TEST_F(ListLinesTest, LinesFromTheGivenNumberToTheEnd) {
  Compose(3);
  ListLines(2);
  EXPECT_EQ(TakeSent(), "  2: line 2\r\n  3: line 3\r\n");
  // A start below 1 lists from the first line; one past the end sends nothing at all.
  ListLines(-1);
  EXPECT_EQ(TakeSent(), "  1: line 1\r\n  2: line 2\r\n  3: line 3\r\n");
  ListLines(4);
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(ListLinesTest, NumbersInTheHighlightColourAndTextInTheNormalColour) {
  Compose(2);
  Session.AnsiOn = true;
  ListLines(1);
  const std::string highlight = Esc("[0;40;37;1m"), normal = Esc("[0;40;37m");
  EXPECT_EQ(TakeSent(), highlight + "  1: " + normal + "line 1\r\n" + highlight + "  2: " + normal +
                            "line 2\r\n");
}

TEST_F(ListLinesTest, PagesOfTwentyThreeLines) {
  struct Case {
    const char* answers;  // one answer per question, in order
    int lines;
    int shown;
    int questions;
  };
  // 50 lines ask after 23 and 46, and the last 4 follow without a question. After "e" only the
  // first 23 have been shown.
  const Case cases[] = {
      {"\r", 30, 30, 1},        // More
      {"m\rm\r", 50, 50, 2},    // a question after lines 23 and 46
      {"e\r", 30, 23, 1},       // End
      {"c\r", 60, 60, 1},       // Continuous: no question again
      {"m\r", 23, 23, 1},       // a full page asks even when nothing follows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    ReleaseAllLines();
    Compose(c.lines);
    for (const char* a = c.answers; *a;) {
      // Splits the answers after each return, so "m\rm\r" is queued as two. An entry without a
      // closing return would make strchr give null.
      const char* end = std::strchr(a, '\r') + 1;
      TypeWhenAsked(std::string(a, end));
      a = end;
    }
    ListLines(1);
    const std::string sent = TakeSent();
    EXPECT_EQ(Count(sent, "More, End, or Continuous"), c.questions);
    EXPECT_EQ(Count(sent, ": line "), c.shown);
    // Going on after the question must not start the listing over.
    EXPECT_EQ(Count(sent, "  1: line 1\r\n"), 1);
  }
}

TEST_F(ListLinesTest, AKeyHitBringsTheQuestion) {
  Compose(5);
  // The waiting "x" only interrupts the listing after its first line; the question is then
  // answered by the "e".
  FeedCallerInput("x");
  TypeWhenAsked("e\r");
  ListLines(1);
  const std::string sent = TakeSent();
  EXPECT_EQ(sent.find("  1: line 1\r\n \r\nText... More, End, or Continuous"), 0u) << sent;
  EXPECT_EQ(Count(sent, ": line "), 1);
}

}  // namespace
