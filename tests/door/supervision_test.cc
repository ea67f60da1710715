/*
 * Checks what goes on around the game during a call: time warnings, the sysop's keys, the status
 * area on the local screen, and chat. The abnormal exit is replaced by an exception, so a test can
 * see that a call ended and still read what was said before it. TakeSent holds the caller's side
 * and LocalOutput the sysop's, and several tests compare both to show that something reaches one
 * side and not the other. LocalScreenTest goes further and reads the console's cells, text window
 * and cursor.
 */
#include "door/supervision.h"

#include <string>

#include "door/chat.h"
#include "door/line_input.h"
#include "door/status_line.h"
#include "door/sysop_keys.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "door/time_limit.h"
#include "platform/console.h"
#include "platform/console_text_window.h"
#include "tests/door/door_test_support.h"

namespace {

struct AbnormalExitTaken {};
// Throwing leaves the code under test as the real exit would, without returning to it, but hands
// control back to the test.
[[noreturn]] void ThrowAbnormalExit() { throw AbnormalExitTaken{}; }

const std::string kBar = "\xB3";
const std::string kChatOpening = "\r\n\r\n Sysop initiated Chat Mode So, Listen UP!\r\n\r\n";
const std::string kChatClosing =
    "\r\n Thanx for listening... Now back to what you were doing when I broke in.\r\n";

class SupervisionTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    Hooks.AbnormalExit = ThrowAbnormalExit;
  }
};

TEST_F(SupervisionTest, WarningsInTheLastThreeMinutesLeaveTheCallerAtAPrompt) {
  struct Case {
    int minutes_left;
    std::string sent;
  };
  // Four minutes are still silent. Each warning ends with a new line and ">", since it may break
  // in while the caller is typing.
  const Case cases[] = {
      {4, ""},
      {3, "\r\n   Warning...... You have less than 3 Minutes left!\r\n>"},
      {2, "\r\n   Urgent....... You have less than 2 Minutes left!\r\n>"},
      {1, "\r\n   Emergency.... You have less than 1 Minute left!\r\n>"},
  };
  for (const Case& c : cases) {
    WarnTimeLeft(c.minutes_left);
    EXPECT_EQ(TakeSent(), c.sent) << c.minutes_left;
  }
}

TEST_F(SupervisionTest, TimeUpEndsTheCallThroughTheAbnormalExit) {
  // The farewell has to be sent before the exit is taken, because nothing after the hook runs.
  EXPECT_THROW(WarnTimeLeft(0), AbnormalExitTaken);
  EXPECT_EQ(TakeSent(),
            "\r\n   *** You ignored the warnings, Time Expired! ***\r\n   .... GoodBye!\r\n");
}

TEST_F(SupervisionTest, CheckTimeLeftMeasuresTheDeadlineByTheClock) {
  // The deadline is held as minutes before midnight, so it is the smaller number while time
  // remains. At 22:00 there are 120 minutes to midnight; a deadline of 118 leaves 2.
  Session.Deadline = static_cast<int16_t>(MinutesToMidnight() - 2);
  CheckTimeLeft();
  EXPECT_EQ(TakeSent(), "\r\n   Urgent....... You have less than 2 Minutes left!\r\n>");

  // A deadline already passed: the call ends at the next line.
  Session.Deadline = 1440;
  EXPECT_THROW(CheckTimeLeft(), AbnormalExitTaken);
}

TEST_F(SupervisionTest, LocalModeNeverWarnsNorExpires) {
  Settings.LocalMode = true;
  // The same deadline ends the call when a caller is on the line; here neither side sees a word.
  Session.Deadline = 1440;
  std::string local = LocalOutput([] { CheckTimeLeft(); });
  EXPECT_EQ(local, "");
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(SupervisionTest, TimeIsUpOnceTheDateHasPassedTheDeadlinesDay) {
  // A caller who waited at a prompt past the deadline and past midnight does
  // not get a new day's time.
  Session.Deadline = -10000;
  // Gives a day that is never today and that occurs in every month: 5 becomes 6, 28 becomes 1 and
  // 31 becomes 4.
  Session.DeadlineDay = static_cast<int16_t>(Today().day % 28 + 1);
  EXPECT_EQ(MinutesLeftInCall(), 0);
  EXPECT_THROW(CheckTimeLeft(), AbnormalExitTaken);
}

TEST_F(SupervisionTest, ComputeTimeLimitSetsTheDeadlineAndItsDay) {
  Settings.SecondsLeft = 120;
  ComputeTimeLimit();
  EXPECT_TRUE(Session.NotEnoughTime);

  Settings.SecondsLeft = 600;
  int day = Today().day;
  // Taken just before the call, so that the expected limit is worked out from the same minute in
  // all but the rarest run.
  int16_t minutes = MinutesToMidnight();
  ComputeTimeLimit();
  TimeLimit expected = TimeLimitFor(minutes, 600);
  // The flag was set by the 120 seconds above, so this also shows that a new computation clears it
  // when there is enough time.
  ASSERT_EQ(Session.NotEnoughTime, expected.NotEnoughTime);
  // The limit depends on the minutes to midnight as well as on the seconds, so the deadline is
  // looked at only when time was granted.
  if (!expected.NotEnoughTime) {
    EXPECT_EQ(Session.Deadline, expected.Deadline);
    EXPECT_EQ(Session.DeadlineDay, day);
    // 600 seconds are 10 minutes, but the clock may pass to the next minute between setting the
    // deadline and reading it, which leaves 9.
    EXPECT_LE(MinutesLeftInCall(), 10);
    EXPECT_GE(MinutesLeftInCall(), 9);
  }
}

TEST_F(SupervisionTest, BellGoesToTheCallerAndClearingAndOtherKeysDoNot) {
  struct Case {
    int code;
    std::string sent;
  };
  // F5 reaches the caller as a bell character. F7 clears the sysop's own screen, so nothing is
  // sent for it, nor for the two codes without an action.
  const Case cases[] = {{kKeyF5, "\a"}, {kKeyF7, ""}, {60, ""}, {0, ""}};
  for (const Case& c : cases) {
    HandleSysopKey(c.code);
    EXPECT_EQ(TakeSent(), c.sent) << c.code;
  }
}

TEST_F(SupervisionTest, EjectTellsTheCallerAndEndsTheCall) {
  EXPECT_THROW(HandleSysopKey(kKeyF1), AbnormalExitTaken);
  EXPECT_EQ(TakeSent(), " \r\n \r\nThe Sysop is returning you to the BBS now.\r\n");
}

TEST_F(SupervisionTest, SnoopToggleTwiceReturnsToItsFirstValue) {
  std::string on = LocalOutput([] { HandleSysopKey(kKeyF9); });
  EXPECT_TRUE(Session.SnoopOn);
  EXPECT_NE(on.find("Snoop On!!!\r\n"), std::string::npos) << on;
  std::string off = LocalOutput([] { HandleSysopKey(kKeyF9); });
  EXPECT_FALSE(Session.SnoopOn);
  EXPECT_NE(off.find("Snoop Off!!\r\n"), std::string::npos) << off;
  // Snooping must stay unnoticed: both messages appear on the local side and the caller is sent
  // nothing.
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(SupervisionTest, StatusAreaLeavesTheTextWindowAndCursorAsTheyWere) {
  // The stream console shows nothing of the status area; what follows it
  // lands in the text window again, where it was.
  Settings.LocalMode = true;
  Settings.UserName = "Zed Player";
  std::string local = LocalOutput([] {
    WriteLocalText("abc");
    DrawStatusLine();
    WriteLocalText("d");
  });
  EXPECT_EQ(local, "abcd");
}

TEST_F(SupervisionTest, StatusLinesNameTheCallerTheGameAndTheLine) {
  Session.GameTitle = "Korvane";
  Session.GameVersion = "2.05";
  Session.StartTime = "14:05:09";
  const std::string first_keys =
      " On<CHAT>Off " + kBar + " F9 Snoop " + kBar + " $$ Quenvardistelmor $$ " + kBar + " ";
  const std::string second_keys = " F10  " + kBar + "  Esc " + kBar + " F1 Eject " + kBar + "  " +
                                  "     Korvane     2.05 " + kBar + " On:14:05 Now:14:10:31";
  struct Case {
    bool local;
    int16_t port;
    std::string user;
    std::string first;
    std::string second;
  };
  // The name field is 25 wide: "Zed Player" gets 15 spaces, and the longer name is cut after
  // "Twenty". The start time loses its seconds, while the current time keeps them. With "<LOCAL>"
  // the second line is exactly 79 characters, the most it may be; "<COM2>" makes 78.
  const Case cases[] = {
      {true, 1, "Zed Player", first_keys + "Zed Player" + Spaces(15), second_keys + "<LOCAL>"},
      {false, 2, "A Name Longer Than Twenty-Five", first_keys + "A Name Longer Than Twenty",
       second_keys + "<COM2>"},
  };
  for (const Case& c : cases) {
    Settings.LocalMode = c.local;
    Settings.CommPort = c.port;
    Settings.UserName = c.user;
    StatusLines lines = StatusLineTexts("14:10:31");
    EXPECT_EQ(lines.First, c.first);
    EXPECT_EQ(lines.Second, c.second);
    EXPECT_LE(lines.Second.size(), 79u);  // the last line of the screen must not scroll
  }
}

// The local screen as the sysop sees it, cell by cell.
class LocalScreenTest : public SupervisionTest {
 protected:
  void SetUp() override {
    SupervisionTest::SetUp();
    Session.GameTitle = "Korvane";
    Session.GameVersion = "2.05";
    Session.StartTime = "14:05:09";
    Settings.UserName = "Zed Player";
    ConsoleSetWindow(1, 1, 80, 23);
  }

  static const TextScreen& Screen() { return ConsoleScreen(); }
  static std::string Row(int row) { return ScreenRowText(Screen(), row); }
  // The attribute of every cell of the row, or -1 when they differ.
  static int RowAttribute(int row) {
    // Rows are counted from 1, as on the console, but the cells are stored from 0.
    int attribute = Screen().cells[row - 1][0].attribute;
    for (const ScreenCell& cell : Screen().cells[row - 1]) {
      if (cell.attribute != attribute) return -1;
    }
    return attribute;
  }
  // Drawing outside the text window means changing the window for a while, so tests check here
  // that its edges and the cursor are back.
  static void ExpectTextWindowWithCursorAt(int column, int row) {
    EXPECT_EQ(Screen().left, 1);
    EXPECT_EQ(Screen().top, 1);
    EXPECT_EQ(Screen().right, 80);
    EXPECT_EQ(Screen().bottom, 23);
    EXPECT_EQ(ConsoleWhereX(), column);
    EXPECT_EQ(ConsoleWhereY(), row);
  }
};

TEST_F(LocalScreenTest, StatusAreaIsYellowOnGreenOnTheLastTwoLines) {
  Settings.LocalMode = true;
  LocalOutput([] {
    WriteLocalText("abc");
    // Colours other than the status area's are set first, so that a drawing that failed to put
    // them back would show at the end of the test.
    ConsoleSetColours(11, 1);
    Session.Foreground = 11;
    Session.Background = 1;
    DrawStatusLine();
  });
  // The time that was drawn is not known beforehand, so it is read back from the row: 64
  // characters come before the clock, which is 8 long.
  StatusLines lines = StatusLineTexts(Row(25).substr(64, 8));
  // The first line ends in the filled name field, and the row text comes without trailing spaces,
  // so they are trimmed from the expected text too.
  EXPECT_EQ(Row(24), TrimTrailing(lines.First));
  EXPECT_EQ(Row(25), lines.Second);
  // The background is the high half of the attribute: 2 times 16 plus 14 is 0x2E.
  EXPECT_EQ(RowAttribute(24), 0x2E);  // 14 on 2, the whole width
  EXPECT_EQ(RowAttribute(25), 0x2E);
  EXPECT_EQ(Row(1), "abc");
  ExpectTextWindowWithCursorAt(4, 1);
  EXPECT_EQ(Screen().attribute, ScreenAttribute(11, 1));
}

TEST_F(LocalScreenTest, WithACallerTheStatusAreaIsDrawnOnlyWhileSnooping) {
  // Neither local mode nor snooping is on, so the last two lines must stay blank in the plain
  // attribute 7.
  LocalOutput([] { DrawStatusLine(); });
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(RowAttribute(24), 7);

  Session.SnoopOn = true;
  Settings.CommPort = 2;
  LocalOutput([] { DrawStatusLine(); });
  EXPECT_TRUE(Row(25).ends_with("<COM2>")) << Row(25);
  EXPECT_EQ(RowAttribute(25), 0x2E);
}

TEST_F(LocalScreenTest, SnoopOffWipesTheWholeScreenAndOnDrawsTheStatusArea) {
  Session.SnoopOn = true;
  LocalOutput([] {
    DrawStatusLine();
    WriteLocalText("typed so far");
    HandleSysopKey(kKeyF9);
  });
  // Switching off wipes the status lines as well as the text, and only then writes the message,
  // which is why it stands on row 1 with the cursor below it.
  EXPECT_FALSE(Session.SnoopOn);
  EXPECT_EQ(Row(1), "Snoop Off!!");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(RowAttribute(24), 7);
  ExpectTextWindowWithCursorAt(1, 2);

  LocalOutput([] { HandleSysopKey(kKeyF9); });
  EXPECT_TRUE(Session.SnoopOn);
  EXPECT_EQ(Row(2), "Snoop On!!!");
  // The first status line does not contain the time, so an empty string can be passed for it.
  EXPECT_EQ(Row(24), TrimTrailing(StatusLineTexts("").First));
  EXPECT_EQ(RowAttribute(24), 0x2E);
  ExpectTextWindowWithCursorAt(1, 3);
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(LocalScreenTest, F7ClearsTheTextWindowAndLeavesTheStatusArea) {
  Settings.LocalMode = true;
  LocalOutput([] {
    DrawStatusLine();
    WriteLocalLine("one");
    WriteLocalText("two");
    HandleSysopKey(kKeyF7);
  });
  // Just the text window is cleared, and the cursor goes to its top left corner.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Row(24), TrimTrailing(StatusLineTexts("").First));
  ExpectTextWindowWithCursorAt(1, 1);
}

TEST_F(SupervisionTest, ChatMovesAWordThatCrossesTheMarginToTheNextLine) {
  Session.StackedInput = "ab";
  // The 70 letters, the space and "bcdefghi" fill 79 columns. The j would be the eightieth, so the
  // eight letters are rubbed out with "\b \b" each and the whole word starts again on the next
  // line.
  FeedCallerInput(std::string(70, 'a') + " bcdefghij");
  EXPECT_THROW(SysopChat(), AbnormalExitTaken);  // the caller hangs up in the end
  EXPECT_EQ(TakeSent(), kChatOpening + std::string(70, 'a') + " bcdefghi" + Repeat("\b \b", 8) +
                            "\r\nbcdefghij");
  // Chat turns snooping on, since the sysop has to see what the caller types, and leaves the
  // caller's stacked answers alone.
  EXPECT_TRUE(Session.SnoopOn);
  EXPECT_EQ(Session.StackedInput, "ab");
}

TEST_F(SupervisionTest, ChatBreaksAWordOfSeventyEightOrMoreAtTheMargin) {
  // This word fills the line from its first column, so moving it would gain nothing; the line is
  // ended and y begins the next one. The typed return is then echoed and ends that line.
  FeedCallerInput(std::string(79, 'x') + "y\rz");
  EXPECT_THROW(SysopChat(), AbnormalExitTaken);
  EXPECT_EQ(TakeSent(), kChatOpening + std::string(79, 'x') + "\r\n" + "y\r\r\nz");
}

TEST_F(SupervisionTest, ChatBackspaceTakesTheCharacterOffTheWordThatMayMove) {
  ChatLine line;
  // The backspace takes the d off the word as well as off the line, leaving "bcefgh". The column
  // agrees: 70 letters, one space and 6 letters make 77.
  for (char c : std::string(70, 'a') + " bcd\befgh") ChatTypeCharacter(line, c);
  EXPECT_EQ(line.word, "bcefgh");
  EXPECT_EQ(line.column, 77);
  TakeSent();
  ChatTypeCharacter(line, 'i');
  ChatTypeCharacter(line, 'j');
  EXPECT_EQ(TakeSent(), Repeat("\b \b", 8) + "\r\nbcefghij");
  EXPECT_EQ(line.column, 8);
}

// PromptText and StackedInput hold the line that chat broke into. Afterwards both are sent again,
// so the caller sees the question and what he had typed, and the stacked text is still there to be
// read.
TEST_F(SupervisionTest, ChatEndsAtTheSysopsEscapeAndRedisplaysTheInterruptedLine) {
  Session.PromptText = "Main command<-A,[H],Q->?";
  Session.StackedInput = "L:aa";
  FeedLocalKeys("hi\x1b");
  LocalOutput([] { SysopChat(); });
  EXPECT_EQ(TakeSent(), kChatOpening + "hi" + kChatClosing +
                            " Your saved input has been re-displayed for your convenience. \r\n"
                            "\r\nMain command<-A,[H],Q->?L:aa");
  EXPECT_EQ(Session.StackedInput, "L:aa");
}

TEST_F(SupervisionTest, ChatTakesTheBellAndEjectKeysAndIgnoresTheOthers) {
  const std::string kF1 = "\x1bOP", kF5 = "\x1b[15~", kF9 = "\x1b[20~";
  FeedLocalKeys("a" + kF5 + kF9 + "b\x1b");
  LocalOutput([] { SysopChat(); });
  // The bell goes out between the two letters. With no prompt and nothing stacked, the message
  // about saved input is left out and just a line end follows.
  EXPECT_EQ(TakeSent(), kChatOpening + "a\ab" + kChatClosing + "\r\n");
  // F9 would have switched snooping off; in chat it does nothing.
  EXPECT_TRUE(Session.SnoopOn);

  // Eject needs no Escape first: it ends the call from inside the chat.
  FeedLocalKeys("a" + kF1);
  LocalOutput([] { EXPECT_THROW(SysopChat(), AbnormalExitTaken); });
  EXPECT_TRUE(TakeSent().ends_with("a \r\n \r\nThe Sysop is returning you to the BBS now.\r\n"));
}

TEST_F(SupervisionTest, F10WhileALineIsReadChatsAndThenTheLineGoesOn) {
  Session.PromptText = "Cmd?";
  // The F10 sequence starts the chat, the next keys are typed in it, and Escape ends it. ReadLine
  // is still waiting then and takes "aa" as its answer. Nothing was typed before the chat, so the
  // prompt returns without the message about saved input.
  FeedLocalKeys("\x1b[21~hi\x1b");
  TypeWhenAsked("aa\r");
  LocalOutput([] { ReadLine(); });
  EXPECT_EQ(Session.StackedInput, "aa");
  EXPECT_EQ(TakeSent(), kChatOpening + "hi" + kChatClosing + "\r\nCmd?aa\r\r\n");
}

TEST_F(SupervisionTest, WithAnsiTheSysopTypesInTheSpecialColourAndTheCallerInHis) {
  Session.AnsiOn = true;
  const std::string special = Esc("[0;36;1m"), input = Esc("[0;33;1m"), normal = Esc("[0;37m");
  Session.PromptText = "Cmd?";
  Session.StackedInput = "ab";
  FeedLocalKeys("s\x1b");
  LocalOutput([] { SysopChat(); });
  std::string sent = TakeSent();
  // The error colour's line, then normal again before the sysop's key.
  const std::string typed = "Listen UP!\r\n" + normal + "\r\n" + special + "s" + normal;
  // The normal colour is back right after the sysop's key, so the closing text does not take on
  // his colour.
  EXPECT_NE(sent.find(typed + "\r\n Thanx"), std::string::npos) << sent;
  // The prompt is repeated uncoloured, and the input colour begins with the caller's own text.
  EXPECT_TRUE(sent.ends_with("\r\n\r\nCmd?" + input + "ab")) << sent;

  FeedCallerInput("c");
  EXPECT_THROW(SysopChat(), AbnormalExitTaken);
  sent = TakeSent();
  EXPECT_TRUE(sent.ends_with(input + "c")) << sent;
}

TEST_F(SupervisionTest, ChatLostCarrierIsSaidLocallyAndEndsTheCall) {
  FeedCallerInput("bye");
  std::string local = LocalOutput([] { EXPECT_THROW(SysopChat(), AbnormalExitTaken); });
  // What the caller typed shows locally, followed by the notice. The caller is not sent it: in the
  // other chat tests that end this way, the sent text stops at the last character typed.
  EXPECT_TRUE(local.ends_with("byeLost carrier...\r\n")) << local;
}

}  // namespace
