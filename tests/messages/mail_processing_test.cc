#include "messages/mail_processing.h"

#include <gtest/gtest.h>

#include <random>

#include <stdexcept>
#include <string>
#include <vector>

#include "door/menu.h"
#include "messages/message_editor.h"
#include "messages/message_file.h"
#include "messages/message_reading.h"
#include "tests/messages/message_system_fixture.h"

namespace {

using message_test::kToday;
using message_test::player;

class MailProcessingTest : public MessageSystemTest {
 protected:
  // A message in storage, to show that mail processing leaves it alone.
  static void KeepInStorage(const std::string& text) {
    // The list is emptied first, so that the new line becomes the first one, the line StorageText
    // reads. A failed ASSERT_TRUE returns only from this helper: the test is marked as failed but
    // goes on.
    ReleaseAllLines();
    ASSERT_TRUE(InsertLineAfter(MessageLineOf(1, 3, text, false, false), 0));
  }
  static std::string StorageText() {
    return MessageLines.First ? MessageLines.First->Record.Text : "<none>";
  }
};

TEST_F(MailProcessingTest, SentByOnePlayerAndReviewedByTheAddressee) {
  // Beta writes to Alpha.
  player = 2;
  // The 1 names Alpha as the addressee. The empty answer ends the text, so the S after it is taken
  // as a command and not as a third line.
  Type({"1\r", "hello Alpha\r", "it is Beta\r", "\r", "s\r", "y\r", "q\r", "n\r"});
  MessageEditor();
  const auto message = MessageOf(2, 1, {"hello Alpha", "it is Beta"}, false, kToday);
  ExpectSameRecords(MessageFileRecords(), message);

  // Alpha, in a later call, keeps it.
  player = 1;
  // Drops the editor's output, so that the search below sees only the review's.
  TakeSent();
  KeepInStorage("draft");
  Type({"y\r"});
  ReviewMessages();
  std::string sent = TakeSent();
  EXPECT_NE(sent.find("\r\nMessages, Today's Date:   12  \r\n"
                      "Date:   12  From: Beta ID: 2\r\n"
                      "  1: hello Alpha\r\n  2: it is Beta\r\n"
                      "\"Save Msg?\" <[Y]/N> "),
            std::string::npos)
      << sent;
  ExpectSameRecords(MessageFileRecords(), message);
  // With the message kept, the rebuilt file and the copy of the old one hold the same records.
  ExpectSameRecords(MessageFileRecords("korvam.dnw"), message);
  EXPECT_EQ(StorageText(), "draft");

  // And in the next review lets it go.
  Type({"n\r"});
  ReviewMessages();
  // A message let go is taken out of the file by the review itself, not merely marked as deleted.
  // The copy still has it, because it is the file as it stood before this review.
  EXPECT_TRUE(MessageFileRecords().empty());
  ExpectSameRecords(MessageFileRecords("korvam.dnw"), message);
  ReviewMessages();
  EXPECT_NE(TakeSent().find("sorry, You have no undeleted messages..."), std::string::npos);
  EXPECT_EQ(StorageText(), "draft");
}

TEST_F(MailProcessingTest, TheReviewRebuildsTheFile) {
  // Line 2 of the second message names a sender the game does not have.
  auto stray = MessageOf(2, 1, {"good", "stray", "also good"});
  stray[1].Sender = 9;
  const auto to_gamma = MessageOf(2, 3, {"not for Alpha"});
  const auto deleted = MessageOf(3, 1, {"deleted"}, true);
  const auto let_go = MessageOf(3, 1, {"let go"});
  Bytes file = EncodeMessages({to_gamma, stray, deleted, let_go});
  file[0 * 108 + 100] = 0x5A;  // a reserved byte of another player's line
  Put("korvam.dat", file);
  Type({"y\r", "n\r"});
  ReviewMessages();
  const std::string sent = TakeSent();
  EXPECT_EQ(Count(sent, "Save Msg?"), 2);
  EXPECT_NE(sent.find("  1: good\r\n  2: also good\r\n"), std::string::npos) << sent;
  ExpectSameRecords(MessageFileRecords(),
                    Concat({to_gamma, MessageOf(2, 1, {"good", "also good"}), deleted}));
  EXPECT_EQ(Get("korvam.dat")[100], 0x5A);
  EXPECT_EQ(Get("korvam.dnw"), file);
  EXPECT_EQ(Listing(), "korvam.dat korvam.dnw korvane.lck");  // the rebuild took the game
}

TEST_F(MailProcessingTest, AReviewWithoutMailChangesNothing) {
  const Bytes file = EncodeMessages({MessageOf(1, 2, {"sent"}), MessageOf(3, 1, {"gone"}, true)});
  Put("korvam.dat", file);
  // Three bytes are no whole record, so this content could not come from a review; finding it
  // again proves that the copy was not replaced either. No answer is queued, since without mail
  // nothing is asked.
  Put("korvam.dnw", {1, 2, 3});
  ReviewMessages();
  EXPECT_NE(TakeSent().find("\r\nsorry, You have no undeleted messages...\r\n"), std::string::npos);
  EXPECT_EQ(Get("korvam.dat"), file);
  EXPECT_EQ(Get("korvam.dnw"), (Bytes{1, 2, 3}));
}

TEST_F(MailProcessingTest, AHangUpDuringTheReviewLeavesEveryMessageOnce) {
  const Bytes file = EncodeMessages(
      {MessageOf(2, 1, {"first"}), MessageOf(3, 2, {"other"}), MessageOf(3, 1, {"second"})});
  Put("korvam.dat", file);
  const Bytes previous = EncodeMessages({MessageOf(5, 5, {"before"})});
  Put("korvam.dnw", previous);
  Type({"n\r"});  // let the first go, then hang up at the second
  // Two messages are for Alpha but only one answer is queued, so the wait at the second question
  // drops the carrier and the abnormal exit arrives here as an exception. The N already given must
  // have no effect: both files keep their old bytes, which means they may be replaced only after
  // the last answer. The exact listing also rules out a leftover work file.
  EXPECT_THROW(ReviewMessages(), std::runtime_error);
  EXPECT_EQ(Get("korvam.dat"), file);
  EXPECT_EQ(Get("korvam.dnw"), previous);
  EXPECT_EQ(Listing(), "korvam.dat korvam.dnw");
}

TEST_F(MailProcessingTest, TheListingOf45Messages) {
  std::vector<std::vector<MessageRecord>> messages;
  Bytes file;
  for (int n = 1; n <= 45; ++n) {
    // Received and sent, each of two lines, on day n.
    const auto message = n % 2 ? MessageOf(2, 1, {"a", "b"}, false, static_cast<int16_t>(n))
                               : MessageOf(1, 3, {"a", "b"}, false, static_cast<int16_t>(n));
    // Two records for each message make 90 in the file, so a listing that counted lines would not
    // arrive at 45 rows.
    for (const MessageRecord& record : message) AppendEncoded(file, record);
  }
  struct Case {
    std::vector<const char*> answers;
    int questions;
    int rows;
    int headers;
    const char* total;
  };
  // The listing asks after every 19 rows. M and then the empty answer, which also means more, pass
  // the questions after rows 19 and 38, and a header follows each: 1 + 2 = 3 headers. C is asked
  // once and gets one more header, 2 in all. E stops at row 19 under the first header.
  const Case cases[] = {
      {{"m\r", "\r"}, 2, 45, 3, "\r\nYou currently have 45 incoming/outgoing message(s).\r\n"},
      {{"c\r"}, 1, 45, 2, "\r\nYou currently have 45 incoming/outgoing message(s).\r\n"},
      {{"e\r"}, 1, 19, 1, "\r\nYou currently have 20 incoming/outgoing message(s).\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0]);
    Put("korvam.dat", file);
    // Queued to be typed at a wait, not ahead: the listing looks for a key while it prints, and an
    // answer already in the buffer could be taken there instead of at the question.
    for (const char* answer : c.answers) TypeWhenAsked(answer);
    ListMessages();
    const std::string sent = TakeSent();
    EXPECT_EQ(sent.find("\r\nListing all incoming/outgoing messages for Alpha...\r\n"
                        "\r\n Date   Sender                              Receiver\r\n"
                        "------+-----------------------------------+-----------------------------------\r\n"
                        "    1 | Beta                              | Alpha                            \r\n"
                        "    2 | Alpha                             | Gamma                            \r\n"),
              0u)
        << sent;
    EXPECT_EQ(Count(sent, "More, End, or Continuous"), c.questions);
    // A row has two such separators and the header lines have none, so 45 rows give 90.
    EXPECT_EQ(Count(sent, " | "), 2 * c.rows);
    EXPECT_EQ(Count(sent, " Date   Sender"), c.headers);
    // The questions come after 19 and after 38 rows.
    EXPECT_NE(sent.find("   19 | Beta"), std::string::npos);
    EXPECT_LT(sent.find("   19 | Beta"), sent.find("More, End"));
    EXPECT_GT(sent.find(c.total), sent.find("More, End")) << sent;
    if (c.questions == 2) {
      // The last question found is the second one, which only the first case reaches; it must fall
      // between rows 38 and 39.
      EXPECT_LT(sent.find("   38 | Alpha"), sent.rfind("More, End"));
      EXPECT_GT(sent.find("   39 | Beta"), sent.rfind("More, End"));
    }
  }
}

TEST_F(MailProcessingTest, AListingShowsEachMessageOnce) {
  // The message to oneself is both incoming and outgoing and has two lines, yet it must give a
  // single row, that is two separators. The other two give none: one is between other players, the
  // other is deleted.
  Put("korvam.dat", EncodeMessages({MessageOf(1, 1, {"to myself", "line 2"}),
                                    MessageOf(2, 3, {"not mine"}), MessageOf(3, 1, {"x"}, true)}));
  // Two looks with no output between them count as a wait, and with no answers queued the recorder
  // would then drop the carrier.
  Recorder.hang_up_when_input_ends = false;  // the listing looks for a key at every record
  ListMessages();
  std::string sent = TakeSent();
  EXPECT_EQ(Count(sent, " | "), 2);
  EXPECT_NE(sent.find("\r\nYou currently have 1 incoming/outgoing message(s).\r\n"), std::string::npos);
  Put("korvam.dat", EncodeMessages({MessageOf(2, 3, {"not mine"})}));
  ListMessages();
  EXPECT_NE(TakeSent().find("Sorry, no incoming/outgoing messages for you were found..."),
            std::string::npos);
}

TEST_F(MailProcessingTest, MassDeleteCountsMessagesNotLines) {
  const auto to_me_1 = MessageOf(2, 1, {"a", "b"});
  const auto to_me_2 = MessageOf(3, 1, {"c", "d", "e"});
  const auto from_me = MessageOf(1, 2, {"f"});
  const auto to_me_3 = MessageOf(1, 1, {"to myself"});
  // The messages to Alpha have 2, 3 and 1 lines: six records are to be marked, but three messages
  // reported. The one he sent to himself counts as addressed to him; the one he sent to Beta stays
  // as it is.
  Put("korvam.dat", EncodeMessages({to_me_1, from_me, to_me_2, to_me_3}));
  KeepInStorage("draft");
  Type({"y\r"});
  MassDelete();
  EXPECT_NE(TakeSent().find("\r\nDeleting all messages addressed to Alpha...\r\n\r\n"
                            "3 message(s) addressed to you were deleted.\r\n"),
            std::string::npos);
  // The deleted records stay in place and in order with only their mark changed; taking them out
  // is left to the purge.
  ExpectSameRecords(MessageFileRecords(),
                    Concat({MessageOf(2, 1, {"a", "b"}, true), from_me,
                            MessageOf(3, 1, {"c", "d", "e"}, true), MessageOf(1, 1, {"to myself"}, true)}));
  EXPECT_EQ(StorageText(), "draft");

  // The messages are still in the file but already marked, so a second run must not count them
  // again.
  Type({"y\r"});
  MassDelete();
  EXPECT_NE(TakeSent().find("No messages were addressed to you."), std::string::npos);
  const Bytes after = Get("korvam.dat");
  // The empty answer aborts. That this is reported although no mail is left shows that the
  // question comes before the search.
  Type({"\r"});
  MassDelete();
  EXPECT_NE(TakeSent().find("Mass mail delete aborted!"), std::string::npos);
  EXPECT_EQ(Get("korvam.dat"), after);
}

TEST_F(MailProcessingTest, AScanDeletesOneMessageAndLeavesTheNext) {
  const auto first = MessageOf(2, 1, {"first, line 1", "first, line 2"}, false, 3);
  const auto others = MessageOf(2, 3, {"for Gamma"});
  const auto second = MessageOf(3, 1, {"second, line 1", "second, line 2"}, false, 4);
  const auto third = MessageOf(5, 1, {"third"}, false, 5);
  Put("korvam.dat", EncodeMessages({first, others, second, third}));
  KeepInStorage("draft");
  Type({"d\r", "n\r", "d\r", "y\r", "v\r", "\r", "q\r"});
  ScanMessages();
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("\r\nScanning for messages addressed to Alpha...\r\n\r\n"
                      "\r\nDate:    3  From: Beta ID: 2\r\n  1: first, line 1\r\n\r\n"),
            std::string::npos)
      << sent;
  // The second after the deletion, with its own lines only; V lists it whole
  // and the prompt follows without the header again.
  EXPECT_NE(sent.find("\r\nDate:    4  From: Gamma ID: 3\r\n  1: second, line 1\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(sent.find("\r\nDate:    4  From: Gamma ID: 3\r\n  1: second, line 1\r\n"
                      "  2: second, line 2\r\n \r\nScan Command<-D,G,H,[N],Q,U,V,X->"),
            std::string::npos);
  EXPECT_EQ(sent.find("for Gamma"), std::string::npos);
  EXPECT_NE(sent.find("Date:    5  From: Epsilon ID: 5\r\n  1: third\r\n\r\n"), std::string::npos);
  const auto after_scan = Concat({MessageOf(2, 1, {"first, line 1", "first, line 2"}, true, 3), others,
                                  second, third});
  ExpectSameRecords(MessageFileRecords(), after_scan);
  EXPECT_EQ(StorageText(), "draft");

  // The others see no more of it, and the next day's purge takes it away.
  Recorder.hang_up_when_input_ends = false;  // the listing looks for a key at every record
  ListMessages();
  EXPECT_NE(TakeSent().find("You currently have 2 incoming/outgoing message(s)."), std::string::npos);
  const Bytes before_purge = Get("korvam.dat");
  InChange([] { PurgeDeletedMessages(); });
  ExpectSameRecords(MessageFileRecords(), Concat({others, second, third}));
  EXPECT_EQ(Get("korvam.dnw"), before_purge);
}

TEST_F(MailProcessingTest, AfterTheUtilityMenuTheScanPromptStillShowsItsDefault) {
  Put("korvam.dat", EncodeMessages({MessageOf(2, 1, {"first"}), MessageOf(3, 1, {"second"})}));
  // Like every menu, the utility menu puts the caller's letters back with H
  // as their default when it is left.
  Hooks.UtilityMenu = [] {
    // Must come before InstallCommands, so that what is saved is the scan's letters and not the
    // utility menu's own.
    SavedCommandSet scan_letters;
    InstallCommands(MakeCharSet("IQ"), 'I');
    PrintLine("<utility menu>");
  };
  Type({"u\r", "\r", "q\r"});  // the empty answer after U goes on to the next
  ScanMessages();
  const std::string sent = TakeSent();
  // One prompt for each of the three answers. The one after U must again show N in brackets, and
  // the empty answer must act on it, which the second message's text confirms.
  EXPECT_EQ(Count(sent, "Scan Command<-D,G,H,[N],Q,U,V,X->?"), 3) << sent;
  EXPECT_NE(sent.find("  1: second\r\n"), std::string::npos);
}

TEST_F(MailProcessingTest, AScanWithoutMail) {
  // Neither message is incoming mail for Alpha: one is for Gamma, the other already deleted.
  Put("korvam.dat", EncodeMessages({MessageOf(2, 3, {"for Gamma"}), MessageOf(2, 1, {"gone"}, true)}));
  ScanMessages();
  EXPECT_NE(TakeSent().find("\r\nSorry, you have no incoming messages...\r\n"), std::string::npos);
}

TEST_F(MailProcessingTest, TheMenuAndItsLetters) {
  Session.ExpertOn = false;
  Session.CommandSet = MakeCharSet("AB");
  Type({"h\r", " ", "u\r", "q\r"});  // a key after the help's end
  MailProcessing();
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("L - <L>ist all incoming/outgoing mes"), std::string::npos);
  EXPECT_EQ(sent.find("L - <L>ist all incoming/outgoing mess"), std::string::npos);
  EXPECT_NE(sent.find("Process Command<-G,[H],L,M,Q,R,S,U,X->"), std::string::npos) << sent;
  // H shows the help of the mail commands (here the built-in text: the test's
  // directory holds no MailHelp.Txt) where it once said there was none.
  EXPECT_NE(sent.find(" Mail processing\r\n\r\n R  Review: each message sent to you"), std::string::npos)
      << sent;
  EXPECT_NE(sent.find("End of text... Press any key to continue..."), std::string::npos);
  EXPECT_NE(sent.find("<utility menu>"), std::string::npos);
  EXPECT_EQ(Session.CommandSet, MakeCharSet("AB"));
}

// The review and the scan pass over other players' messages without
// decoding them: what they copy is byte for byte what reading each message
// into the line list and writing it again gives, on a file of damaged
// records too (flags other than 0 and 1, text lengths above 75, bytes after
// the text, unknown empires, messages without a last line).
TEST_F(MailProcessingTest, MessagesPassedOverAreCopiedAsReadingAndWritingThemWould) {
  std::mt19937 random(2026);
  Bytes raw(108 * 3000);
  for (size_t k = 0; k < raw.size(); ++k) raw[k] = static_cast<uint8_t>(random());
  for (size_t k = 0; k < raw.size(); k += 108) {
    raw[k] = static_cast<uint8_t>(random() % 9) - 1;  // senders -1..7, some unknown
    raw[k + 1] = random() % 20 == 0 ? 0xFF : 0;
    raw[k + 2] = static_cast<uint8_t>(random() % 8);
    raw[k + 3] = 0;
    raw[k + 13] = static_cast<uint8_t>(random() % 4 == 0 ? random() % 3 : 0);  // LastLine 0, 1 or 2
    raw[k + 14] = static_cast<uint8_t>(random() % 3);
  }
  for (LinesTaken taken : {LinesTaken::FromKnownEmpires, LinesTaken::All}) {
    MessageFile decoded{"korvam.dat", raw};
    MessageFile copied{"korvam.dat", raw};
    Bytes written, copy;
    while (!AtEnd(decoded)) {
      const MessageSpan span = FindMessageEnd(copied, taken);
      const MessageRecord last = ReadMessage(decoded, taken);
      ASSERT_EQ(span.End, decoded.next);
      EXPECT_EQ(span.Receiver, last.Receiver);
      EXPECT_EQ(span.Deleted, last.Deleted);
      const Bytes lines = EncodeListedMessage(false);
      written.insert(written.end(), lines.begin(), lines.end());
      ReleaseAllLines();
      CopyMessage(copied, span, taken, copy);
    }
    EXPECT_EQ(copied.next, decoded.next);
    EXPECT_GT(written.size(), 0u);
    EXPECT_TRUE(copy == written);
  }
}

}  // namespace
