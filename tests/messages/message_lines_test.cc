/*
 * Exercises the linked list of message lines and the pool its nodes come from. MessageLines and
 * LinePool are global state: inserting takes a node from the pool or from new memory, releasing
 * puts it back, and resetting forgets both. Line numbers and Count are refreshed by renumbering,
 * not by each change, so several tests check when they are stale.
 */
#include "messages/message_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/messages/message_records.h"

namespace {

MessageRecord Line(const std::string& text) { return MessageLineOf(3, 0, text, false, false); }

// The texts of the list from first to last, checking the links and Last.
std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  const MessageLine* last = nullptr;
  for (const MessageLine* line = MessageLines.First; line; line = line->Next) {
    texts.push_back(line->Record.Text);
    last = line;
  }
  // For an empty list the walk leaves null here, so Last must be null too.
  EXPECT_EQ(MessageLines.Last, last);
  return texts;
}

class MessageLinesTest : public ::testing::Test {
 protected:
  // Forgetting the pool as well lets each test start without nodes released by the one before.
  void SetUp() override { ResetMessageLists(); }
  void TearDown() override { ReleaseAllLines(); }
  static void Fill(const std::vector<std::string>& texts) {
    // The position is past the end, so each text goes behind the last and the list keeps the order
    // given.
    for (const auto& text : texts) ASSERT_TRUE(InsertLineAfter(Line(text), kMaxMessageLines));
  }
};

TEST_F(MessageLinesTest, InsertPlacesTheLineByPosition) {
  struct Case {
    int16_t after;
    std::vector<std::string> expected;
  };
  // Zero or less puts the line in front, n puts it behind line n, and a position past the end
  // appends: 2 gives a, b, new, c.
  const Case cases[] = {
      {0, {"new", "a", "b", "c"}},   {-4, {"new", "a", "b", "c"}}, {1, {"a", "new", "b", "c"}},
      {2, {"a", "b", "new", "c"}},   {3, {"a", "b", "c", "new"}},  {99, {"a", "b", "c", "new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    ReleaseAllLines();
    Fill({"a", "b", "c"});
    ASSERT_TRUE(InsertLineAfter(Line("new"), c.after));
    EXPECT_EQ(Texts(), c.expected);
  }
}

TEST_F(MessageLinesTest, InsertIntoAnEmptyListIgnoresThePosition) {
  for (int16_t after : {int16_t{-1}, int16_t{0}, int16_t{5}}) {
    ReleaseAllLines();
    // With no line to stand behind, the new one becomes both First and Last whatever the position.
    ASSERT_TRUE(InsertLineAfter(Line("only"), after));
    EXPECT_EQ(Texts(), std::vector<std::string>{"only"});
    EXPECT_EQ(MessageLines.First, MessageLines.Last);
  }
}

TEST_F(MessageLinesTest, InsertCopiesTheWholeRecordAndDoesNotRenumberAfterwards) {
  MessageRecord record = Line("hello");
  record.Receiver = 7;
  record.Day = 12;
  record.Deleted = true;
  Fill({"a"});
  ASSERT_TRUE(InsertLineAfter(record, 1));
  // The insertion renumbers first and links afterwards, so only "a" was counted. Code that needs
  // numbers including the new line must renumber again.
  EXPECT_EQ(MessageLines.Count, 1);  // counted before the insertion
  const MessageRecord& copy = MessageLines.Last->Record;
  EXPECT_EQ(copy.Sender, 3);
  EXPECT_EQ(copy.Receiver, 7);
  EXPECT_EQ(copy.Day, 12);
  EXPECT_TRUE(copy.Deleted);
  EXPECT_EQ(copy.Text, "hello");
}

TEST_F(MessageLinesTest, RenumberAndFind) {
  RenumberLines();
  EXPECT_EQ(MessageLines.Count, 0);
  EXPECT_EQ(FindLine(1), nullptr);
  Fill({"a", "b", "c"});
  // Needed after Fill: the third insertion counted only the two lines before it, so Count is still
  // 2 here.
  RenumberLines();
  EXPECT_EQ(MessageLines.Count, 3);
  // A number below one yields the first line, whereas one past the end yields null.
  EXPECT_EQ(FindLine(-3)->Record.Text, "a");
  EXPECT_EQ(FindLine(1)->Record.Text, "a");
  EXPECT_EQ(FindLine(2)->Record.Text, "b");
  EXPECT_EQ(FindLine(3)->Record.Text, "c");
  EXPECT_EQ(FindLine(4), nullptr);
}

TEST_F(MessageLinesTest, SetAddresseeMarksEveryLineAndCounts) {
  Fill({"a", "b"});
  // Gives the order c, a, b with numbers out of date and Count at 2, so SetAddressee has to
  // renumber to reach 1, 2, 3.
  ASSERT_TRUE(InsertLineAfter(Line("c"), 0));
  SetAddressee(9);
  EXPECT_EQ(MessageLines.Count, 3);
  int16_t expected = 0;
  for (const MessageLine* line = MessageLines.First; line; line = line->Next) {
    EXPECT_EQ(line->Number, ++expected);
    EXPECT_EQ(line->Record.Receiver, 9);
  }
}

TEST_F(MessageLinesTest, ReleasedLinesAreReusedBeforeNewMemory) {
  Fill({"a", "b", "c"});
  std::vector<MessageLine*> taken;
  for (MessageLine* line = MessageLines.First; line; line = line->Next) taken.push_back(line);
  // Brings Count from 2 to 3, so that the check below can show that releasing leaves it alone.
  RenumberLines();
  ReleaseAllLines();
  EXPECT_EQ(MessageLines.First, nullptr);
  EXPECT_EQ(MessageLines.Last, nullptr);
  EXPECT_EQ(MessageLines.Count, 3);  // until the next renumbering
  // Released first to last, each to the front: the pool holds c, b, a.
  EXPECT_EQ(TakeLine(), taken[2]);
  MessageLine* b = TakeLine();
  EXPECT_EQ(b, taken[1]);
  EXPECT_EQ(b->Next, nullptr);
  // The pool now holds b, then a, while c stays taken. The two insertions therefore use b for "x"
  // and a for "y" and empty the pool, and the next line must be new memory.
  ReleaseLine(b);
  Fill({"x", "y"});
  EXPECT_EQ(MessageLines.First, taken[1]);
  EXPECT_EQ(MessageLines.Last, taken[0]);
  EXPECT_EQ(LinePool, nullptr);
  MessageLine* fresh = TakeLine();
  for (MessageLine* old : taken) EXPECT_NE(fresh, old);
  ReleaseLine(fresh);
}

TEST_F(MessageLinesTest, ResetForgetsListAndPoolWithoutTouchingTheLines) {
  Fill({"a", "b"});
  MessageLine* kept = MessageLines.First;
  // Puts one line into the pool, so the reset has a pool to forget as well as a list.
  ReleaseLine(TakeLine());
  ResetMessageLists();
  EXPECT_EQ(MessageLines.First, nullptr);
  EXPECT_EQ(MessageLines.Last, nullptr);
  EXPECT_EQ(LinePool, nullptr);
  EXPECT_EQ(kept->Record.Text, "a");  // still allocated, as the review relies on
  EXPECT_EQ(kept->Next->Record.Text, "b");
}

TEST_F(MessageLinesTest, AFullListRefusesAnotherLine) {
  // Linked by hand: inserting one at a time renumbers the whole list each time.
  for (int i = 0; i < kMaxMessageLines; ++i) {
    MessageLine* line = TakeLine();
    // Each line goes in at the front, so the first one linked stays at the end and Last is set
    // only once.
    line->Next = MessageLines.First;
    MessageLines.First = line;
    if (!MessageLines.Last) MessageLines.Last = line;
  }
  MessageLine* first = MessageLines.First;
  EXPECT_FALSE(InsertLineAfter(Line("one too many"), 0));
  EXPECT_EQ(MessageLines.First, first);
  // Linking by hand leaves Count alone, so this value comes from the renumbering that the
  // insertion does before it refuses.
  EXPECT_EQ(MessageLines.Count, kMaxMessageLines);
}

}  // namespace
