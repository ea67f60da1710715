/*
 * Compares the message file operations with bytes laid out by hand: appending, rebuilding,
 * purging, searching and marking. A test puts korvam.dat, and where needed korvam.dnw or
 * korvam.dxx, on disk, runs an operation and reads the bytes back. What AppendMessage writes comes
 * from the global line list, so Compose has to fill that list first. Calls that change a file run
 * inside InChange, and a rebuild goes in order: begin, append to the new file, finish.
 */
#include "messages/message_file.h"

#include <gtest/gtest.h>

#include <string>

#include "messages/message_lines.h"
#include "tests/model/game_directory.h"

namespace {

// One 108-byte line record written byte by byte at the file's offsets, the
// reserved bytes (6..11, 91..107) filled with `fill`.
Bytes Raw(int sender, int receiver, int day, int first, int last, int deleted,
          const std::string& text, uint8_t fill = 0) {
  // The fill goes in first and the fields overwrite it, so only the reserved bytes still show it:
  // 16 bytes of header and 75 of text leave 17 at the end, plus 6 to 11. Finding the fill again
  // proves that an operation preserved those bytes.
  Bytes r(108, fill);
  // Two-byte fields lie low byte first in two's complement: day -5 is 0xFFFB and is stored as FB
  // FF.
  r[0] = static_cast<uint8_t>(sender), r[1] = static_cast<uint8_t>(sender >> 8);
  r[2] = static_cast<uint8_t>(receiver), r[3] = static_cast<uint8_t>(receiver >> 8);
  r[4] = static_cast<uint8_t>(day), r[5] = static_cast<uint8_t>(day >> 8);
  r[12] = static_cast<uint8_t>(first);
  r[13] = static_cast<uint8_t>(last);
  r[14] = static_cast<uint8_t>(deleted);
  r[15] = static_cast<uint8_t>(text.size());
  // All 75 text bytes are written, so a short text is followed by zeros and not by the fill.
  for (size_t i = 0; i < 75; ++i) r[16 + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
  return r;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

MessageRecord Line(int16_t sender, int16_t receiver, const std::string& text, bool deleted = false) {
  MessageRecord record;
  record.Sender = sender;
  record.Receiver = receiver;
  // The fixed day is why composed lines are expected back as Raw records with day 7.
  record.Day = 7;
  record.Deleted = deleted;
  record.Text = text;
  // Flags as a reader might have left them; the writer sets its own.
  record.FirstLine = true;
  record.LastLine = true;
  return record;
}

class MessageFileTest : public GameDirectoryTest {
 protected:
  void SetUp() override {
    // The line list is global and outlives a test, so it is emptied here as well as the directory
    // being set up.
    GameDirectoryTest::SetUp();
    ResetMessageLists();
  }
  void TearDown() override {
    ReleaseAllLines();
    GameDirectoryTest::TearDown();
  }
  // Replaces the whole list. The position kMaxMessageLines lies behind any last line, so lines
  // keep the order given. A failed ASSERT leaves only this function, not the calling test.
  static void Compose(std::initializer_list<MessageRecord> lines) {
    ReleaseAllLines();
    for (const MessageRecord& line : lines) ASSERT_TRUE(InsertLineAfter(line, kMaxMessageLines));
  }
};

TEST_F(MessageFileTest, SendingAppendsTheLinesWithTheirFlags) {
  // The first record written out in full: 2 to 5 on day 7, first line only.
  const Bytes first = {
      2, 0, 5, 0, 7, 0,            // Sender, Receiver, Day
      0, 0, 0, 0, 0, 0,            // reserved
      1, 0, 0,                     // FirstLine, LastLine, Deleted
      2, 'H', 'i', 0, 0, 0, 0, 0,  // Text "Hi", then zeros to 75 characters
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // reserved
  };
  // Checks Raw itself against the bytes written out above, since the other expectations are built
  // with it.
  ASSERT_EQ(first.size(), 108u);
  ASSERT_EQ(first, Raw(2, 5, 7, 1, 0, 0, "Hi"));

  Put("korvam.dat", {});
  // The middle line is composed as deleted but expected with 0: sending to korvam.dat clears the
  // flag. First and last follow from the position in the list, giving 1/0, 0/0 and 0/1 for three
  // lines and 1/1 for a single one.
  Compose({Line(2, 5, "Hi"), Line(2, 5, "middle", true), Line(2, 5, "bye")});
  InChange([&] { AppendMessage(FileNames.MessageFileName); });
  Compose({Line(5, 2, "one line")});
  InChange([&] { AppendMessage(FileNames.MessageFileName); });
  EXPECT_EQ(Get("korvam.dat"), Join({first, Raw(2, 5, 7, 0, 0, 0, "middle"),
                                     Raw(2, 5, 7, 0, 1, 0, "bye"), Raw(5, 2, 7, 1, 1, 0, "one line")}));
  EXPECT_EQ(Listing(), "korvam.dat");
}

TEST_F(MessageFileTest, ARebuildKeepsDeletedAndRotates) {
  const Bytes before = Join({Raw(1, 2, 3, 1, 1, 0, "old")});
  Put("korvam.dat", before);
  // Leftovers in the new file must vanish at the start, or the rebuilt messages would land behind
  // them.
  Put("korvam.dnw", Raw(9, 9, 9, 1, 1, 0, "stale"));
  InChange([&] { BeginMessageRebuild(); });
  EXPECT_EQ(Get("korvam.dnw"), Bytes{});
  // Unlike sending, appending to the new file carries the deleted flag over, while the first and
  // last flags are still set by position.
  Compose({Line(3, 4, "kept, deleted", true), Line(3, 4, "too", true)});
  InChange([&] { AppendMessage(FileNames.NewMessageFileName); });
  Compose({Line(4, 3, "kept")});
  InChange([&] { AppendMessage(FileNames.NewMessageFileName); });
  Compose({});
  AppendMessage(FileNames.NewMessageFileName);  // an empty list writes nothing
  InChange([&] { FinishMessageRebuild(); });
  EXPECT_EQ(Get("korvam.dat"), Join({Raw(3, 4, 7, 1, 0, 1, "kept, deleted"),
                                     Raw(3, 4, 7, 0, 1, 1, "too"), Raw(4, 3, 7, 1, 1, 0, "kept")}));
  // Finishing swaps the generations: the rebuilt file becomes korvam.dat and the former one stays
  // as korvam.dnw.
  EXPECT_EQ(Get("korvam.dnw"), before);
  EXPECT_EQ(Listing(), "korvam.dat korvam.dnw");
}

TEST_F(MessageFileTest, SendingMendsAPartialRecordAndACutShortMessage) {
  // Two whole lines of a message whose last line never came, then 50 bytes
  // of a torn record.
  Bytes torn = Raw(1, 2, 3, 1, 0, 0, "a", 0xAA);
  torn.resize(50);
  // The file is 2 * 108 + 50 = 266 bytes. The append drops the 50 odd bytes, sets LastLine on
  // record "b" to close the open message, and writes the new record at offset 216. Record "a" must
  // come back unchanged, fill included.
  Put("korvam.dat", Join({Raw(1, 2, 3, 1, 0, 0, "a", 0xAA), Raw(1, 2, 3, 0, 0, 0, "b"), torn}));
  Compose({Line(6, 7, "new")});
  InChange([&] { AppendMessage(FileNames.MessageFileName); });
  EXPECT_EQ(Get("korvam.dat"), Join({Raw(1, 2, 3, 1, 0, 0, "a", 0xAA), Raw(1, 2, 3, 0, 1, 0, "b"),
                                     Raw(6, 7, 7, 1, 1, 0, "new")}));
}

TEST_F(MessageFileTest, AnEmptyListLeavesTheFileAlone) {
  Bytes torn(30, 0x55);
  Put("korvam.dat", torn);
  // SetUp left the list empty, so the append has nothing to send and does not trim the 30 torn
  // bytes either.
  InChange([&] { AppendMessage(FileNames.MessageFileName); });
  EXPECT_EQ(Get("korvam.dat"), torn);
}

TEST_F(MessageFileTest, HasUndeletedMessage) {
  Bytes torn = Raw(1, 4, 3, 1, 1, 0, "cut");
  // One byte short of a record: with a whole one before it the file has 215 bytes, which count as
  // one record, so this undeleted line to empire 4 must not be seen.
  torn.resize(107);
  struct Case {
    const char* what;
    Bytes file;
    bool expected;
  };
  // The flag is judged record by record: one undeleted line is enough even if another line of the
  // same message is deleted.
  const Case cases[] = {
      {"empty file", {}, false},
      {"addressed and undeleted", Join({Raw(1, 2, 3, 1, 1, 0, "x"), Raw(1, 4, 3, 1, 1, 0, "y")}), true},
      {"only deleted", Join({Raw(1, 4, 3, 1, 1, 1, "x")}), false},
      {"sent, not received", Join({Raw(4, 2, 3, 1, 1, 0, "x")}), false},
      {"a line of a message with mixed flags", Join({Raw(1, 4, 3, 1, 0, 1, "x"), Raw(1, 4, 3, 0, 1, 0, "y")}), true},
      {"only in a partial record", Join({Raw(1, 2, 3, 1, 1, 0, "x"), torn}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("korvam.dat", c.file);
    EXPECT_EQ(HasUndeletedMessage(4), c.expected);
  }
}

TEST_F(MessageFileTest, PurgeKeepsUndeletedRecordsByteForByte) {
  // Any nonzero deleted byte counts as deleted, hence the 2. Survivors keep their differing fills,
  // and neither receiver 99 nor day -5 is a reason to drop a record.
  const Bytes before = Join({Raw(1, 2, 3, 1, 0, 0, "keep 1", 0x11), Raw(1, 2, 3, 0, 1, 0, "keep 2", 0x22),
                             Raw(2, 1, 4, 1, 0, 1, "gone"), Raw(2, 1, 4, 0, 1, 2, "gone too"),
                             Raw(9, 99, -5, 1, 1, 0, "absent empire", 0xFF), Raw(3, 3, 5, 1, 1, 1, "x")});
  Put("korvam.dat", before);
  Put("korvam.dnw", Raw(7, 7, 7, 1, 1, 0, "older generation"));
  InChange([&] { PurgeDeletedMessages(); });
  EXPECT_EQ(Get("korvam.dat"), Join({Raw(1, 2, 3, 1, 0, 0, "keep 1", 0x11), Raw(1, 2, 3, 0, 1, 0, "keep 2", 0x22),
                                     Raw(9, 99, -5, 1, 1, 0, "absent empire", 0xFF)}));
  EXPECT_EQ(Get("korvam.dnw"), before);
  EXPECT_EQ(Listing(), "korvam.dat korvam.dnw");
}

TEST_F(MessageFileTest, PurgeOfAnEmptyFileAndOfAPartialRecord) {
  Put("korvam.dat", {});
  InChange([&] { PurgeDeletedMessages(); });
  EXPECT_EQ(Get("korvam.dat"), Bytes{});
  EXPECT_EQ(Get("korvam.dnw"), Bytes{});

  Bytes torn(40, 0);  // a torn record is not a message: it stays only in korvam.dnw
  // 148 bytes hold one whole record, so the purge sheds the 40 odd bytes although nothing is
  // marked deleted.
  const Bytes before = Join({Raw(1, 2, 3, 1, 1, 0, "x"), torn});
  Put("korvam.dat", before);
  InChange([&] { PurgeDeletedMessages(); });
  EXPECT_EQ(Get("korvam.dat"), Raw(1, 2, 3, 1, 1, 0, "x"));
  EXPECT_EQ(Get("korvam.dnw"), before);
}

TEST_F(MessageFileTest, PurgeFinishesARotationThatWasInterrupted) {
  // The previous run stopped after its first rename: korvam.dat is missing,
  // the file it held is korvam.dxx, and korvam.dnw holds the rebuilt copy.
  const Bytes current = Join({Raw(1, 2, 3, 1, 1, 0, "x"), Raw(1, 2, 3, 1, 1, 1, "y")});
  // The presence of korvam.dxx tells this state from a plain missing korvam.dat, which ends the
  // program. The result must equal that of a purge that ran through.
  Put("korvam.dxx", current);
  Put("korvam.dnw", Raw(1, 2, 3, 1, 1, 0, "x"));
  InChange([&] { PurgeDeletedMessages(); });
  EXPECT_EQ(Get("korvam.dat"), Raw(1, 2, 3, 1, 1, 0, "x"));
  EXPECT_EQ(Get("korvam.dnw"), current);
  EXPECT_EQ(Listing(), "korvam.dat korvam.dnw");
}

TEST_F(MessageFileTest, AMissingMessageFileIsAFatalFileError) {
  // A korvam.dnw without korvam.dxx is no half-done rotation, so it must not be taken as the
  // message file.
  Put("korvam.dnw", Raw(1, 2, 3, 1, 1, 0, "x"));
  // EXPECT_EXIT runs its statement in a child process, but the directory on disk is shared, so the
  // checks at the end also show that no child created or renamed a file.
  EXPECT_EXIT(InChange([&] { return PurgeDeletedMessages(); }), ::testing::ExitedWithCode(2), "");
  EXPECT_EXIT(HasUndeletedMessage(1), ::testing::ExitedWithCode(2), "");
  // The append needs a line to send, because an empty list writes nothing.
  Compose({Line(1, 2, "x")});
  EXPECT_EXIT(InChange([&] { return AppendMessage(FileNames.MessageFileName); }), ::testing::ExitedWithCode(2), "");
  EXPECT_EQ(Get("korvam.dnw"), Raw(1, 2, 3, 1, 1, 0, "x"));
  EXPECT_EQ(Listing(), "korvam.dnw");
}

TEST_F(MessageFileTest, ReadingAndMarkingInPlace) {
  Put("korvam.dat", Join({Raw(1, 4, 3, 1, 0, 0, "a", 0x33), Raw(1, 4, 3, 0, 1, 0, "b"),
                          Raw(2, 5, 3, 1, 1, 0, "c"), Raw(2, 4, 3, 1, 1, 0, "d")}));
  MessageFile file = OpenMessageFile();
  EXPECT_EQ(MessageRecordCount(file), 4u);
  MessageRecord record = ReadMessageRecord(file);
  EXPECT_EQ(record.Text, "a");
  EXPECT_EQ(record.Receiver, 4);
  EXPECT_TRUE(record.FirstLine);
  EXPECT_FALSE(record.LastLine);
  EXPECT_TRUE(ReadMessageRecord(file).LastLine);
  // Two records have been read, so the file stands at record 2. Marking changes only the deleted
  // bytes of records 0 and 1; the 0x33 fill stays.
  InChange([&] { MarkMessageLinesDeleted(file, 0, 2); });  // the first message, nothing else
  EXPECT_EQ(Get("korvam.dat"), Join({Raw(1, 4, 3, 1, 0, 1, "a", 0x33), Raw(1, 4, 3, 0, 1, 1, "b"),
                                     Raw(2, 5, 3, 1, 1, 0, "c"), Raw(2, 4, 3, 1, 1, 0, "d")}));
  // Reading goes on at record 2 after the marking, so a caller can delete the message just read
  // and continue.
  EXPECT_EQ(ReadMessageRecord(file).Text, "c");
  EXPECT_EQ(ReadMessageRecord(file).Text, "d");
  EXPECT_TRUE(AtEnd(file));

  // Empire 4 still has the last message; a second mass delete finds none.
  EXPECT_EQ(InChange([&] { return MarkMessagesToDeleted(4); }), 1);
  EXPECT_EQ(InChange([&] { return MarkMessagesToDeleted(4); }), 0);
  EXPECT_EQ(Get("korvam.dat"), Join({Raw(1, 4, 3, 1, 0, 1, "a", 0x33), Raw(1, 4, 3, 0, 1, 1, "b"),
                                     Raw(2, 5, 3, 1, 1, 0, "c"), Raw(2, 4, 3, 1, 1, 1, "d")}));
  EXPECT_FALSE(HasUndeletedMessage(4));
  EXPECT_TRUE(HasUndeletedMessage(5));
}

}  // namespace
