/*
 * Runs the message editor from the caller's side: a test queues the answers, lets the editor work
 * through them until it returns, then checks the text sent, the lines left in storage and the
 * records in the message file. The script must be complete before the call, because a prompt that
 * finds no answer left makes the driver hang up and the editor throw. MessageLines, Session and
 * Recorder are global, so a message kept by one visit is met by the next, which then skips the
 * addressee question; scripts for a first and a later visit therefore begin differently. The
 * typing of lines is also run on its own through EnterLines, to break into it halfway.
 */
#include "messages/message_editor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "messages/line_entry.h"
#include "serial/comm_driver.h"
#include "tests/messages/message_system_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using message_test::kToday;

class MessageEditorTest : public MessageSystemTest {};

// Writes to Beta, types the lines, keeps the message in storage.
std::string ComposeAndKeep(std::initializer_list<const char*> typed) {
  // Answers the addressee question, which is asked only while storage is empty. A test that calls
  // this more than once has to release the lines in between, or the 2 goes to the command prompt.
  TypeWhenAsked("2\r");
  for (const char* line : typed) TypeWhenAsked(line);
  // The typed pieces must leave the editor at its command prompt, usually with an empty line that
  // ends the typing. Then q leaves and y keeps the lines, so StoredLines can be read afterwards.
  TypeWhenAsked("q\r");
  TypeWhenAsked("y\r");
  MessageEditor();
  return TakeSent();
}

TEST_F(MessageEditorTest, TypedLinesWrapAtColumn72) {
  const std::string digits80 = Repeat("1234567890", 8);
  const std::string words = Repeat("word ", 14) + "wrapping";  // the blank before it at 70
  // The blank itself is column 72 and "y" would be 73. Nothing has to be rubbed out, so the screen
  // keeps the blank while the stored line drops it.
  const std::string blank72 = std::string(71, 'x') + " yz";
  struct Case {
    const char* what;
    std::string typed;
    Lines stored;
    std::string screen;  // what the caller sees of the typing
  };
  const Case cases[] = {
      {"80 characters without a blank", digits80, {digits80.substr(0, 72), digits80.substr(72)},
       "  1-" + digits80.substr(0, 72) + "\r\n  2-" + digits80.substr(72) + "\r\n  3-\r\n"},
      {"a word past column 72", words, {Repeat("word ", 13) + "word", "wrapping"},
       "  1-" + Repeat("word ", 14) + "wr" + Repeat("\b \b", 3) + "\r\n  2-wrapping\r\n  3-\r\n"},
      {"the only blank at 72", blank72, {std::string(71, 'x'), "yz"},
       "  1-" + std::string(71, 'x') + " \r\n  2-yz\r\n  3-\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the message kept by the previous case would still be in storage and the editor
    // would not ask for an addressee.
    ReleaseAllLines();
    // The temporary string behind c_str() lives until the end of this whole statement, so the
    // pointer in the list stays valid while the pieces are queued.
    const std::string sent = ComposeAndKeep({(c.typed + "\r").c_str(), "\r"});
    EXPECT_EQ(StoredLines(), c.stored);
    // The ruler is 72 columns wide with its brackets and starts after the four columns of "  1-",
    // so it spans exactly the text a line can hold. Matching it together with the screen text ties
    // the check to the start of the typing.
    EXPECT_NE(sent.find("    [" + std::string(70, '-') + "]\r\n" + c.screen), std::string::npos) << sent;
  }
}

TEST_F(MessageEditorTest, BackspaceNeverReopensALineAndControlCodesBecomeBlanks) {
  // Backspaces on the empty second line do nothing; tab, XOFF and code 24
  // are stored as blanks.
  ComposeAndKeep({"abcd\b\bx\r", "\b\b\tq\x13r\x18s\r", "\r"});
  // The first line loses "cd" and gains "x". On the second the two backspaces come before anything
  // is typed, and they neither reach back into "abx" nor swallow the tab after them.
  EXPECT_EQ(StoredLines(), (Lines{"abx", " q r s"}));
}

TEST_F(MessageEditorTest, ABlankTakenBackIsNoLongerWhereTheLineWraps) {
  // "ab cd" with the blank and "cd" taken back: the line has no blank left,
  // so it wraps at 72 and nothing typed is lost.
  const std::string rest(71, 'z');
  ComposeAndKeep({("ab cd\b\b\b" + rest + "\r").c_str(), "\r"});
  EXPECT_EQ(StoredLines(), (Lines{"ab" + rest.substr(0, 70), rest.substr(70)}));
}

TEST_F(MessageEditorTest, AnEmptyFirstLineAbortsTheMessage) {
  Type({"2\r", "\r"});
  MessageEditor();
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("Message is addressed to: Beta\r\n"
                      "Enter text of message, Null line finishes, no lines aborts msg\r\n"),
            std::string::npos);
  EXPECT_NE(sent.find("  1-\r\n\r\nMessage aborted\r\n\r\n"), std::string::npos) << sent;
  // The abort leaves the editor at once, which is why the script holds no q.
  EXPECT_EQ(sent.find("Msg Command"), std::string::npos);
  EXPECT_EQ(MessageLines.First, nullptr);
}

TEST_F(MessageEditorTest, SendingTwiceSendsTwoMessagesAndKeepsTheMessage) {
  // The first s is confirmed with an empty answer, which counts as yes, and the second with y.
  // Sending does not use up the lines, so the second s finds the same two.
  Type({"2\r", "hello\r", "there\r", "\r", "s\r", "\r", "s\r", "y\r", "q\r", "n\r"});
  MessageEditor();
  const std::string sent = TakeSent();
  EXPECT_EQ(Count(sent, "Date:   12   2 lines sent to: Beta\r\n"), 2) << sent;
  const auto message = MessageOf(1, 2, {"hello", "there"}, false, kToday);
  ExpectSameRecords(MessageFileRecords(), Concat({message, message}));
  EXPECT_EQ(MessageLines.First, nullptr);  // Q, and not kept
}

TEST_F(MessageEditorTest, DeletingTheOnlyLineLeavesNothingToSend) {
  // The three d commands get 2, which is past the end, then 0, which aborts, then 1, which deletes
  // the line. The s after them finds no lines and writes nothing to the file.
  Type({"2\r", "only\r", "\r", "d\r", "2\r", "d\r", "0\r", "d\r", "1\r", "s\r", "z\r", "y\r", "q\r"});
  MessageEditor();
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("Line 2 not found!"), std::string::npos);
  EXPECT_NE(sent.find("   ...aborted!"), std::string::npos);
  EXPECT_NE(sent.find("Line 1 deleted\r\n"), std::string::npos);
  EXPECT_NE(sent.find("Ha... that msg is empty!  Not sent!!"), std::string::npos);
  EXPECT_EQ(sent.find("Save existing message"), std::string::npos);  // nothing in storage
  EXPECT_TRUE(MessageFileRecords().empty());
}

TEST_F(MessageEditorTest, InsertAfterZeroAndAfterTheEnd) {
  // The number given is the line to insert after: 0 puts a1 and a2 ahead of b, 40 is past the end
  // and appends c, and 3 puts b2 behind b, by then the third line.
  const std::string sent = ComposeAndKeep({"b\r", "\r", "i\r", "0\r", "a1\r", "a2\r", "\r", "i\r",
                                           "40\r", "c\r", "\r", "i\r", "3\r", "b2\r", "\r"});
  EXPECT_EQ(StoredLines(), (Lines{"a1", "a2", "b", "b2", "c"}));
  EXPECT_NE(sent.find("  1-a1\r\n  2-a2\r\n  3-\r\n"), std::string::npos) << sent;
  EXPECT_NE(sent.find(" 41-c\r\n 42-\r\n"), std::string::npos);
  EXPECT_NE(sent.find("  4-b2\r\n  5-\r\n"), std::string::npos);
}

TEST_F(MessageEditorTest, ListingFromALineAndContinuing) {
  const std::string sent =
      ComposeAndKeep({"one\r", "two\r", "\r", "c\r", "three\r", "\r", "l\r", "2\r", "l\r", "9\r"});
  EXPECT_NE(sent.find("  3-three\r\n  4-\r\n"), std::string::npos) << sent;
  EXPECT_NE(sent.find("Message is addressed to: Beta\r\n  2: two\r\n  3: three\r\n"),
            std::string::npos);
  EXPECT_NE(sent.find("Invalid line number"), std::string::npos);
}

struct ReplaceCase {
  const char* what;
  Lines lines;
  // Two empty range answers take the whole message, and an empty replacement cuts the target out,
  // as when "at" is removed from "cat". The lines themselves and the closing q and y are added by
  // the loop.
  std::vector<const char*> answers;  // range, target, replacement, then each question
  Lines result;
  // Counts the times the question is printed, so the repeat after H counts as well, while the
  // changes made by A after its one question do not.
  int questions;
  const char* report;  // a line the editor prints at the end
};

TEST_F(MessageEditorTest, FindAndReplace) {
  // Typing stops at 72 but a replacement may reach 73: x to xy gives 73 and is made, xyz gives 74
  // and 12345 gives 76, and both are refused. The x to xy case also shows that the search goes on
  // behind the new text, since the x in it is not asked about again.
  const std::string long_line = std::string(66, '-') + " x end";  // 72 characters
  const ReplaceCase cases[] = {
      {"Y and N", {"the cat sat"}, {"1\r", "1\r", "at\r", "og\r", "y\r", "n\r"},
       {"the cog sat"}, 2, "Specified change sequence completed"},
      {"A changes the rest without asking", {"at at", "hat"}, {"\r", "\r", "at\r", "og\r", "a\r"},
       {"og og", "hog"}, 1, "Specified change sequence completed"},
      {"Q ends the range", {"at at", "at"}, {"\r", "\r", "at\r", "og\r", "y\r", "q\r"},
       {"og at", "at"}, 2, "Specified change sequence completed"},
      {"H explains, then Y", {"cat"}, {"\r", "\r", "at\r", "\r", "h\r", "y\r"}, {"c"}, 2,
       "Specified change sequence completed"},
      {"a range of its own", {"at", "at", "at"}, {"2\r", "2\r", "at\r", "og\r", "y\r"},
       {"at", "og", "at"}, 1, "Specified change sequence completed"},
      {"a change that makes the line 73 characters is made", {long_line},
       {"\r", "\r", "x\r", "xy\r", "y\r"}, {std::string(66, '-') + " xy end"}, 1,
       "Specified change sequence completed"},
      {"one that would make it 74 is not", {long_line}, {"\r", "\r", "x\r", "xyz\r", "y\r"},
       {long_line}, 1, "Change not done, would overflow line: 1"},
      {"an overflow leaves the line and goes on", {long_line, "x"},
       {"\r", "\r", "x\r", "12345\r", "y\r", "y\r"}, {long_line, "12345"}, 2,
       "Change not done, would overflow line: 1"},
      {"nothing found", {"abc"}, {"\r", "\r", "zz\r", "y\r"}, {"abc"}, 0,
       "Target not found in range..."},
      {"an empty target is asked again", {"abc"}, {"\r", "\r", "\r", "b\r", "\r", "y\r"}, {"ac"}, 1,
       "Target must contain at least 1 character"},
      {"a bad range is asked again", {"abc"}, {"5\r", "1\r", "3\r", "0\r"}, {"abc"}, 0,
       "Within Range, if you don't Mind..."},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    ReleaseAllLines();
    // ComposeAndKeep takes only a braced list of fixed length, so the same frame is built here
    // around each case's lines and answers.
    std::vector<std::string> typed = {"2\r"};
    for (const std::string& line : c.lines) typed.push_back(line + "\r");
    typed.push_back("\r");
    typed.push_back("e\r");
    for (const char* answer : c.answers) typed.push_back(answer);
    typed.push_back("q\r");
    typed.push_back("y\r");
    for (const std::string& piece : typed) TypeWhenAsked(piece);
    MessageEditor();
    const std::string sent = TakeSent();
    EXPECT_EQ(StoredLines(), c.result) << sent;
    EXPECT_EQ(Count(sent, "Do what to this one"), c.questions) << sent;
    EXPECT_NE(sent.find(c.report), std::string::npos) << sent;
  }
}

TEST_F(MessageEditorTest, AnOccurrenceIsShownWithItsMarker) {
  const std::string sent = ComposeAndKeep(
      {"a cat and a cat\r", "\r", "e\r", "\r", "\r", "cat\r", "dog\r", "n\r", "h\r", "y\r"});
  EXPECT_EQ(StoredLines(), (Lines{"a cat and a dog"}));
  EXPECT_NE(sent.find("Line Range is 1 to 1, Input Change Range.\r\n"), std::string::npos);
  EXPECT_NE(sent.find("Target and replacement have a 75 char limit...\r\nFind...>cat\r\r\n\r\n"
                      "Replace with...>dog\r\r\n\r\n"),
            std::string::npos);
  // The carets stand under the occurrence asked about: "  1: " is five
  // columns, "Pos:" four.
  const std::string shown = "  1: a cat and a cat\r\n";
  // The first cat is at offset 2: 5 columns of line number plus 2, less the 4 of "Pos:", gives 3
  // blanks.
  EXPECT_NE(sent.find(shown + "Pos:" + std::string(3, ' ') + "^^^\r\n"), std::string::npos) << sent;
  EXPECT_NE(sent.find("Do what to this one<-A,[H],N,Q,Y->?"), std::string::npos);
  // The second cat is at offset 12, so 5 + 12 - 4 = 13 blanks. It is the one changed, because n
  // passed over the first.
  EXPECT_NE(sent.find(shown + "Pos:" + std::string(13, ' ') + "^^^\r\n"), std::string::npos);
  EXPECT_NE(sent.find("<N>o, skip this occurrence, <Y>es, change this occurrence\r\n"
                      "Do <A>ll remaining changes, <Q>uit, return to msg level\r\n"),
            std::string::npos);
}

TEST_F(MessageEditorTest, TheSignatureLine) {
  const std::string sent = ComposeAndKeep({"hi\r", "\r", "t\r"});
  const Lines lines = StoredLines();
  // Stops the test before lines[1] is read if no signature was added. The length check below
  // likewise protects the substr calls.
  ASSERT_EQ(lines.size(), 2u);
  const std::string& signature = lines[1];
  // "Alpha on mm/dd/yyyy at hh:mm:ss  "
  ASSERT_EQ(signature.size(), 33u) << signature;
  // 9 characters of name and "on", 10 of date, 4 of " at ", 8 of time and 2 blanks make the 33.
  // The slashes thus fall at 11 and 14 and the colons at 25 and 28. The digits vary with the time
  // of the run and are not compared.
  EXPECT_EQ(signature.substr(0, 9), "Alpha on ");
  EXPECT_EQ(signature.substr(11, 1) + signature.substr(14, 1), "//");
  EXPECT_EQ(signature.substr(19, 4), " at ");
  EXPECT_EQ(signature.substr(25, 1) + signature.substr(28, 1), "::");
  EXPECT_EQ(signature.substr(31), "  ");
  EXPECT_NE(sent.find(" Added Line:\r\n  >" + signature + "\r\n"), std::string::npos);
}

TEST_F(MessageEditorTest, AKeptMessageIsOfferedAtTheNextVisit) {
  ComposeAndKeep({"for later\r", "\r"});
  ASSERT_EQ(StoredLines(), (Lines{"for later"}));
  // The second visit begins with it and sends it; Q keeps it again by default.
  Type({"c\r", "more\r", "\r", "s\r", "y\r", "q\r", "\r"});
  MessageEditor();
  const std::string sent = TakeSent();
  // Comparing with position 0 means the visit must open with this text, with nothing sent before
  // it.
  EXPECT_EQ(sent.find("Message System... 'X' toggles menus\r\n"
                      "You have an existing Message in storage...\r\n"
                      "Message is addressed to: Beta\r\n"),
            0u)
      << sent;
  EXPECT_EQ(sent.find("Player ID?"), std::string::npos);
  ExpectSameRecords(MessageFileRecords(), MessageOf(1, 2, {"for later", "more"}, false, kToday));
  EXPECT_EQ(StoredLines(), (Lines{"for later", "more"}));
  // Z throws it away for good.
  Type({"z\r", "y\r", "q\r"});
  MessageEditor();
  EXPECT_EQ(MessageLines.First, nullptr);
  // The 2 is taken as an addressee again, which shows that the message thrown away is not offered
  // any more.
  Type({"2\r", "\r"});
  MessageEditor();
  EXPECT_NE(TakeSent().find("Message aborted"), std::string::npos);
}

TEST_F(MessageEditorTest, TheAddresseeChangedWithN) {
  // 0 lists the players; 4 is out of play and 6 beyond the game.
  Type({"0\r", "4\r", "6\r", "2\r", "one\r", "two\r", "\r", "n\r", "3\r", "s\r", "y\r", "q\r",
        "n\r"});
  MessageEditor();
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("<the players>\r\n"), std::string::npos);
  // Only 4 and 6 are refused. The 0 lists the players and is not counted as a wrong answer.
  EXPECT_EQ(Count(sent, "That input was not a Player, please try again!"), 2);
  EXPECT_NE(sent.find("Changing Addressee...\r\n"), std::string::npos);
  EXPECT_NE(sent.find("Message is addressed to: Gamma\r\n"), std::string::npos);
  EXPECT_NE(sent.find("  2 lines sent to: Gamma\r\n"), std::string::npos);
  // Both lines were typed while Beta was the addressee, yet the records carry receiver 3: the
  // addressee at the time of sending counts.
  ExpectSameRecords(MessageFileRecords(), MessageOf(1, 3, {"one", "two"}, false, kToday));
}

TEST_F(MessageEditorTest, AnswersTypedAfterTheAddresseeAreFlushed) {
  Type({"2 x y\r", "\r"});
  MessageEditor();
  EXPECT_NE(TakeSent().find("Flushing command buffer, contents:  x y\r\n"), std::string::npos);
  // Anything left here would be taken as the answer to a later prompt.
  EXPECT_TRUE(Session.StackedInput.empty());
}

TEST_F(MessageEditorTest, TheMenuInColoursAndTheCallersLettersPutBack) {
  Session.ExpertOn = false;
  // Neither letter is among the editor's own commands, so finding this set again at the end proves
  // that it was put back.
  Session.CommandSet = MakeCharSet("AB");
  Type({"2\r", "x\r", "\r", "m\r", "q\r", "n\r"});
  MessageEditor();
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("Not Implemented yet.. Any Volunteers?\r\n"), std::string::npos);
  EXPECT_NE(sent.find("P - <P>rocess incoming mail"), std::string::npos);
  EXPECT_NE(sent.find("Msg Command<-C,D,E,G,[H],I,L,M,N,P,Q,S,T,U,X,Z->"), std::string::npos) << sent;
  EXPECT_EQ(Session.CommandSet, MakeCharSet("AB"));
}

TEST_F(MessageEditorTest, TheHelpFile) {
  Put("MsgHelp.Txt", Bytes{'H', 'o', 'w', ' ', 't', 'o', '\r', '\n'});
  const std::string shown = ComposeAndKeep({"x\r", "\r", "h\r", " "});  // a key at the end
  EXPECT_NE(shown.find("How to\r\n"), std::string::npos) << shown;
  std::filesystem::remove("MsgHelp.Txt");
  // The message kept above is still in storage, so this visit starts at the command prompt with h.
  // With the file gone there is no text to page through and no key to press at its end.
  Type({"h\r", "q\r", "y\r"});
  MessageEditor();
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("File MsgHelp.Txt does not exist in PrintTextFile!"), std::string::npos);
}

TEST_F(MessageEditorTest, AHangUpWhileTypingDropsOnlyTheMessageBeingTyped) {
  // The last piece has no carriage return, so the editor is still inside the line when the input
  // runs out and the driver drops the carrier. The message sent before that must stay in the file.
  Type({"2\r", "sent\r", "\r", "s\r", "y\r", "c\r", "half a line"});
  EXPECT_THROW(MessageEditor(), std::runtime_error);
  EXPECT_FALSE(Recorder.carrier);
  ExpectSameRecords(MessageFileRecords(), MessageOf(1, 2, {"sent"}, false, kToday));
}

TEST_F(MessageEditorTest, AChatWhileALineIsTypedShowsTheLineAgain) {
  // The sysop breaks in (F10) once "hel" is typed and ends the chat with
  // Escape; what was typed ahead before the typing waits for the next prompt.
  Session.StackedInput = ";later";
  Session.PromptText = "Msg Command";
  // Comm.ReadChar is a plain function pointer, so the lambda put there cannot capture anything;
  // what it needs is static. Both values are set again below because a static's initializer runs
  // only once per process.
  static uint8_t (*read_from_caller)() = nullptr;
  static int characters_read = 0;
  read_from_caller = Comm.ReadChar;
  characters_read = 0;
  Comm.ReadChar = [] {
    const uint8_t c = read_from_caller();
    // The third character read is the second "l"-side boundary of the word: "hel" is in and "lo"
    // still to come. The keys are fed before the character is returned, so they are already
    // waiting at the next look at the local keyboard.
    if (++characters_read == 3) FeedLocalKeys("\x1b[21~hi\x1b");
    return c;
  };
  // Everything is in the receive buffer at once, so the chat falls in the middle of a line and not
  // at a wait. The second carriage return is the empty line that ends the typing.
  FeedCallerInput("hello\r\r");
  int16_t position = 0;
  // Called directly, because through MessageEditor the stacked input would meet the addressee
  // question first.
  LocalOutput([&] { EnterLines(position, MessageRecord{}); });
  EXPECT_EQ(StoredLines(), (Lines{"hello"}));
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("  1-hel\r\n\r\n Sysop initiated Chat Mode So, Listen UP!\r\n\r\nhi"),
            std::string::npos)
      << sent;
  // The "hel" typed before the chat is shown again and the echo of "lo" follows it, which gives
  // the whole word on one line.
  EXPECT_NE(sent.find(" Your saved input has been re-displayed for your convenience. \r\n\r\n  1-hello\r\n"),
            std::string::npos);
  EXPECT_EQ(Session.StackedInput, ";later");
  EXPECT_EQ(Session.PromptText, "Msg Command");
}

TEST_F(MessageEditorTest, TheColoursOfTheAddresseeTheRulerAndTheLines) {
  Session.AnsiOn = true;
  Type({"2\r", "hi\r", "\r", "s\r", "y\r", "q\r", "n\r"});
  MessageEditor();
  const std::string sent = TakeSent();
  // ColourText writes the background too, SetForeground only the foreground.
  const std::string normal = Esc("[0;37m"), highlight = Esc("[0;40;37;1m"),
                    special = Esc("[0;40;36;1m"), input = Esc("[0;33;1m");
  // The sequences are compared exactly, so an added or dropped colour change fails the test even
  // where the screen would look the same. The input colour is set after "  2-" too, although
  // nothing is typed there.
  EXPECT_NE(sent.find(normal + "Message is addressed to: " + special + "Beta\r\n" + normal +
                      "Enter text of message, Null line finishes, no lines aborts msg\r\n\r\n" + special +
                      "    [" + std::string(70, '-') + "]\r\n" + normal + highlight + "  1-" + input +
                      "hi\r\n" + highlight + "  2-" + input + "\r\n"),
            std::string::npos)
      << sent;
  EXPECT_NE(sent.find(normal + "Date:   12 " + highlight + "  1 lines sent to: Beta\r\n" + normal),
            std::string::npos);
}

}  // namespace
