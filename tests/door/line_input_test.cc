#include "door/line_input.h"

#include <csignal>
#include <cstring>

#include "door/terminal_output.h"
#include "tests/door/door_test_support.h"

namespace {

using LineInputTest = DoorTest;

// The answer starts as "unset", so a test can tell an answer that GetAnswer left alone, as it does
// when the default is taken, from one it filled in.
std::string Answer(bool allow_default, bool* took = nullptr) {
  std::string answer = "unset";
  bool took_default = false;
  GetAnswer(answer, allow_default, took_default);
  if (took) *took = took_default;
  return answer;
}

// The first prompt reads the whole line; the other three take "aa", "ab" and "30" from it and show
// each as if typed. A typed line ends in \r\r\n, the echoed Return and then the line end, but a
// typed-ahead answer only in \r\n.
TEST_F(LineInputTest, TypedAheadAnswersFeedTheNextPromptsWithoutWaiting) {
  TypeWhenAsked("L:aa;ab;30\r");
  std::string answers;
  for (const char* prompt : {"Main command?", "Launch From?[AA]>", "Launch To?[AA]>", "Ships[0]>"}) {
    Session.PromptText = prompt;
    ShowPrompt();
    answers += Answer(DefaultsShown) + "|";
  }
  EXPECT_EQ(answers, "L|aa|ab|30|");
  EXPECT_EQ(TakeSent(),
            "Main command?L:aa;ab;30\r\r\n"
            "Launch From?[AA]>aa\r\n"
            "Launch To?[AA]>ab\r\n"
            "Ships[0]>30\r\n");
  EXPECT_TRUE(StackEmpty());
}

// The separator behind an answer stays in the line until the next call skips it. A minus sign is a
// separator too, so "-5" gives "5" and no answer can be negative.
TEST_F(LineInputTest, AnswersAreRunsOfLettersAndDigits) {
  FeedCallerInput("  12abc, -5 x\r");
  EXPECT_EQ(Answer(DefaultsShown), "12abc");
  EXPECT_EQ(Session.StackedInput, ", -5 x");
  EXPECT_EQ(Answer(DefaultsShown), "5");
  EXPECT_EQ(Answer(DefaultsShown), "x");
}

TEST_F(LineInputTest, BackspaceAndEscapeEditTheLine) {
  Session.SnoopOn = true;
  TypeWhenAsked("\bab\bc\x1bxy\x18q\r");
  std::string local = LocalOutput([] { ReadLine(); });
  EXPECT_EQ(Session.StackedInput, "q");
  // The backspace on the empty line is dropped; Escape and code 24 erase
  // what is on the line.
  // A backspace wipes the character it moves back over, on the caller's
  // screen as on the local one.
  std::string sent = "ab\b \bc\b \b\b \bxy\b \b\b \bq\r\r\n";
  EXPECT_EQ(TakeSent(), sent);
  EXPECT_EQ(local, sent);
}

// Codes 1 and 127 are neither kept nor echoed, while tab and code 19 are both. A line feed ends
// the line just as Return does.
TEST_F(LineInputTest, OtherControlCodesAreIgnoredAndTabIsKept) {
  TypeWhenAsked(std::string("a\x01\x7f\tb\x13\n", 7));
  ReadLine();
  EXPECT_EQ(Session.StackedInput, "a\tb\x13");
  EXPECT_EQ(TakeSent(), "a\tb\x13\n\r\n");
}

// The full line ends at the next key without a Return. That key, here the backspace, is used up
// and removes nothing, so the second line starts at the "c".
TEST_F(LineInputTest, LineEndsAfter201Characters) {
  std::string long_line(201, 'a');
  TypeWhenAsked(long_line + "\bc\r");
  ReadLine();
  EXPECT_EQ(Session.StackedInput, long_line);
  EXPECT_EQ(TakeSent(), long_line + "\b\r\n");  // the backspace is echoed, not kept
  ReadLine();
  EXPECT_EQ(Session.StackedInput, "c");
}

// The answer stays "unset": GetAnswer only reports that the default was taken, and filling in its
// value is left to the calling code.
TEST_F(LineInputTest, EmptyLineTakesTheDefaultSilently) {
  TypeWhenAsked("\r");
  bool took = false;
  EXPECT_EQ(Answer(DefaultsShown, &took), "unset");
  EXPECT_TRUE(took);
  EXPECT_EQ(TakeSent(), "\r\r\n");
}

TEST_F(LineInputTest, EmptyLineWithoutDefaultEarnsTheReminder) {
  Session.AnsiOn = true;
  Session.PromptText = "Ships>";
  TypeWhenAsked("\r");
  TypeWhenAsked("5\r");
  bool took = true;
  EXPECT_EQ(Answer(DefaultsHidden, &took), "5");
  EXPECT_FALSE(took);
  EXPECT_EQ(TakeSent(), Esc("[0;33;1m") + "\r\r\n" + Esc("[0;31;1m") + "Well?... " +
                            Esc("[0;40;37m") + "Ships>" + Esc("[0;33;1m") + "5\r\r\n" +
                            Esc("[0;37m"));
}

// A line of separators is not an empty line: it never counts as taking the default, and the caller
// is asked again.
TEST_F(LineInputTest, OnlySeparatorsIsNothingInputEvenWithADefault) {
  TypeWhenAsked(";;;\r");
  TypeWhenAsked("7\r");
  bool took = true;
  EXPECT_EQ(Answer(DefaultsShown, &took), "7");
  EXPECT_FALSE(took);
  EXPECT_EQ(TakeSent(), ";;;\r\r\n\r\nNothing input, Try again! \r\n>7\r\r\n");
}

// Typing is in the input colour and the complaint in the error colour; an
// answer taken from the typed-ahead line is shown in the colour already in
// force, and the prompt after the complaint is a bare ">".
TEST_F(LineInputTest, ColoursAroundAnAnswer) {
  Session.AnsiOn = true;
  Session.PromptText = "Ships[0]>";
  TypeWhenAsked(";;;\r");
  TypeWhenAsked("7;8\r");
  EXPECT_EQ(Answer(DefaultsShown), "7");
  // The "8" is still in the line, so this prompt is answered at once. It shows the full text
  // again, because the bare ">" after the complaint did not replace PromptText.
  ShowPrompt();
  EXPECT_EQ(Answer(DefaultsShown), "8");
  const std::string input = Esc("[0;33;1m"), normal = Esc("[0;37m");
  EXPECT_EQ(TakeSent(), input + ";;;\r\r\n\r\n" + Esc("[0;31;1m") + "Nothing input, Try again! \r\n" +
                            normal + ">" + input + "7;8\r\r\n" + normal +
                            "Ships" + Esc("[0;40;37;1m") + "[0]" + Esc("[0;40;37m") + ">8\r\n");
}

// Only the first "[" with a "]" after it is coloured; in the third case the "]" comes first and
// the prompt goes out unchanged.
TEST_F(LineInputTest, PromptHighlightsItsFirstBracketedPart) {
  Session.AnsiOn = true;
  struct Case {
    const char* prompt;
    std::string sent;
  } cases[] = {
      {"Ships[10]>", "Ships" + Esc("[0;40;37;1m") + "[10]" + Esc("[0;40;37m") + ">"},
      {"[Y] or [N]", Esc("[0;40;37;1m") + "[Y]" + Esc("[0;40;37m") + " or [N]"},
      {"odd ]x[ brackets", "odd ]x[ brackets"},
  };
  for (const Case& c : cases) {
    Session.PromptText = c.prompt;
    ShowPrompt();
    EXPECT_EQ(TakeSent(), c.sent) << c.prompt;
  }
}

TEST_F(LineInputTest, RejectedAnswerDiscardsWhatWasTypedAhead) {
  Session.StackedInput = ";ab;30";
  InputRejected("A Planet");
  EXPECT_EQ(TakeSent(),
            "\r\nThat input was not A Planet, please try again!\r\n\r\n"
            "Stacked inputs were: ;ab;30\r\n\r\n");
  EXPECT_TRUE(StackEmpty());
  // With nothing left typed ahead, the line about stacked inputs is left out.
  InputRejected("a number");
  EXPECT_EQ(TakeSent(), "\r\nThat input was not a number, please try again!\r\n\r\n");
}

// Both inputs are ready before the first read, so the order shows the priority; the caller's line
// is not lost but waits for the second read.
TEST_F(LineInputTest, LocalKeyboardIsServedBeforeTheCaller) {
  FeedLocalKeys("ab\r");
  FeedCallerInput("cd\r");
  ReadLine();
  EXPECT_EQ(Session.StackedInput, "ab");
  ReadLine();
  EXPECT_EQ(Session.StackedInput, "cd");
}

TEST_F(LineInputTest, ATypedCharacterForAnEditorOfItsOwn) {
  // F9 acts and is no character; the sysop's keys come before the caller's;
  // nothing is echoed, and Escape is dropped while code 24 is handed on.
  std::string local = LocalOutput([] {
    FeedLocalKeys("\x1b[20~x");
    // Code 1 is dropped like the Escape, so the caller's five bytes make only three characters:
    // tab, 24 and 8.
    FeedCallerInput("\x1b\t\x18\x01\b");
    EXPECT_EQ(WaitForTypedCharacter(), 'x');
    EXPECT_EQ(WaitForTypedCharacter(), '\t');
    EXPECT_EQ(WaitForTypedCharacter(), 24);
    EXPECT_EQ(WaitForTypedCharacter(), 8);
  });
  EXPECT_TRUE(Session.SnoopOn);
  EXPECT_NE(local.find("Snoop On!!!"), std::string::npos);
  EXPECT_EQ(TakeSent(), "");
}

// The whole sequence counts as one key; taken byte by byte it would leave "OQ" in the line.
TEST_F(LineInputTest, ExtendedKeysAreNeverCharacters) {
  Settings.LocalMode = true;
  FeedLocalKeys("\x1bOQx\r");  // F2, which no sysop key uses
  LocalOutput([] { ReadLine(); });
  EXPECT_EQ(Session.StackedInput, "x");
}

// Unlike ReadLine, the Return is echoed as a single \r\n. The backspace removes the "e" before "!"
// is added, F1 adds nothing, and of the 300 characters only the first 255 are returned.
TEST_F(LineInputTest, LocalLineIsAPlainLineOfUpTo255Characters) {
  Settings.LocalMode = true;
  FeedLocalKeys("My Empire\b!\x1bOP\r" + std::string(300, 'x') + "\r");
  std::string local = LocalOutput([] { EXPECT_EQ(ReadLocalLine(), "My Empir!"); });
  EXPECT_EQ(local, "My Empire\b \b!\r\n");
  LocalOutput([] { EXPECT_EQ(ReadLocalLine(), std::string(255, 'x')); });
}

// KeyHit does not wait: with no key there it returns false. In local mode the caller is not looked
// at, so the last call is false although the "y" is still unread.
TEST_F(LineInputTest, KeyHitConsumesOneKey) {
  EXPECT_FALSE(KeyHit());
  FeedCallerInput("xy");
  EXPECT_TRUE(KeyHit());
  EXPECT_EQ(Recorder.input, "y");
  FeedLocalKeys("k");
  Settings.LocalMode = true;
  EXPECT_TRUE(KeyHit());
  EXPECT_FALSE(KeyHit());
}

// A list asks after every record; the caller's line and the local keyboard
// are looked at for the first record and then every kListingKeyInterval-th,
// so a key that comes at any record is seen within that many records, and
// the records between looks cost nothing.
TEST_F(LineInputTest, AListingLooksForAKeyAtItsFirstRecordThenEveryIntervalRecords) {
  InstallRecordingDriver(false);  // looks that find nothing are no hang-up
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "the local keyboard" : "the caller");
    for (int typed_at : {0, 1, 5, kListingKeyInterval - 1, kListingKeyInterval, 40}) {
      SCOPED_TRACE(typed_at);
      ListingKeys keys;
      const int looks_before = Recorder.looks;
      int stopped_at = -1;
      for (int record = 0; record < 100 && stopped_at < 0; ++record) {
        if (record == typed_at) local ? FeedLocalKeys("x") : FeedCallerInput("x");
        if (ListingKeyHit(keys)) stopped_at = record;
      }
      ASSERT_GE(stopped_at, typed_at);
      EXPECT_LT(stopped_at - typed_at, kListingKeyInterval);
      // A look at records 0, interval, 2 × interval, ...
      EXPECT_EQ(stopped_at % kListingKeyInterval, 0);
      EXPECT_EQ(Recorder.looks - looks_before, stopped_at / kListingKeyInterval + 1);
    }
  }
}

// In the second case "ab" has already arrived when the carrier drops, yet nothing is echoed: the
// loss is noticed before waiting input is taken. The replaced hook prints what was sent before it
// ends the child.
TEST_F(LineInputTest, CarrierLossWhileWaitingEndsTheCall) {
  Session.PromptText = "Ships>";
  EXPECT_ABNORMAL_EXIT(Answer(DefaultsShown), "^lost carrier...\r\n<abnormal exit>\n$");
  InstallRecordingDriver(false);
  EXPECT_ABNORMAL_EXIT(
      {
        FeedCallerInput("ab");
        Hooks.AbnormalExit = [] {
          std::fprintf(stderr, "sent %s\n", Recorder.sent.c_str());
          AbnormalExitForTest();
        };
        DropCarrier();
        ReadLine();
      },
      "^lost carrier...\r\nsent \n<abnormal exit>\n$");
}

// With a caller, an ended local keyboard is no reason to stop waiting in
// poll(): a second later the caller has been looked at only a few times.
void ReportLooksAndEnd(int) {
  // This runs in a signal handler, so it uses write and _Exit rather than buffered output, which
  // may have been interrupted midway.
  const char* verdict = Recorder.looks < 10 ? "few looks\n" : "many looks\n";
  if (write(STDERR_FILENO, verdict, std::strlen(verdict)) < 0) std::_Exit(1);
  std::_Exit(0);
}

// With no input and the carrier kept up, ReadLine has nothing to return, so the alarm is what ends
// the child after a second.
TEST_F(LineInputTest, EndedLocalKeyboardDoesNotSpinACallersWait) {
  EXPECT_EXIT(
      {
        EndLocalKeyboard();
        InstallRecordingDriver(false);
        signal(SIGALRM, ReportLooksAndEnd);
        alarm(1);
        ReadLine();
      },
      ::testing::ExitedWithCode(0), "^few looks\n$");
}

// Without a caller nobody is left to type, so the wait ends the program. The unfinished "ab" was
// echoed but is never returned as a line, and no lost carrier is reported.
TEST_F(LineInputTest, EndOfTheLocalKeyboardEndsALocalProgram) {
  Settings.LocalMode = true;
  EXPECT_ABNORMAL_EXIT(
      {
        FeedLocalKeys("ab");
        EndLocalKeyboard();
        ReadLine();
      },
      "^ab<abnormal exit>\n$");
}

}  // namespace
