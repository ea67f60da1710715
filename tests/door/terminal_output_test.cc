/*
 * Drives the print and colour routines through the global Settings and Session flags and checks
 * both places their output can go. TakeSent returns what went to the caller since it was last
 * called, and LocalOutput captures what a block of calls shows on the local screen. Flags are set
 * before the calls they affect, and a test with several steps empties the sent text between them,
 * so each check sees one step only.
 */
#include "door/terminal_output.h"

#include "tests/door/door_test_support.h"

namespace {

using TerminalOutputTest = DoorTest;

TEST_F(TerminalOutputTest, LinesReachTheCallerAndTheLocalScreenByMode) {
  struct Case {
    bool local_mode;
    bool snoop;
    const char* sent;
    const char* local;
  } cases[] = {
      {false, false, "Hello there\r\nok", ""},
      {false, true, "Hello there\r\nok", "Hello there\r\nok"},
      {true, false, "", "Hello there\r\nok"},
      {true, true, "", "Hello there\r\nok"},
  };
  for (const Case& c : cases) {
    Settings.LocalMode = c.local_mode;
    Session.SnoopOn = c.snoop;
    std::string local = LocalOutput([] {
      PrintLine("Hello there");
      PrintText("ok");
    });
    EXPECT_EQ(TakeSent(), c.sent) << c.local_mode << c.snoop;
    EXPECT_EQ(local, c.local) << c.local_mode << c.snoop;
  }
}

TEST_F(TerminalOutputTest, ErrorLineIsFramedByEmptyLinesInTheErrorColour) {
  // Without ANSI only line ends remain: the empty line before, the end of the empty text itself,
  // and the empty line after.
  PrintError("");
  EXPECT_EQ(TakeSent(), "\r\n\r\n\r\n");
  Session.AnsiOn = true;
  PrintError("Aborted!");
  // The error colour starts after the first empty line, and colour 7 is back before the last one.
  EXPECT_EQ(TakeSent(), "\r\n" + Esc("[0;31;1m") + "Aborted!\r\n" + Esc("[0;37m") + "\r\n");
}

TEST_F(TerminalOutputTest, ColourChangesSendAnsiSequencesOnlyWhenTheColourChanges) {
  Session.AnsiOn = true;
  struct Step {
    // Colours are PC numbers: 8 adds bright (1) and 16 adds blinking (5), so 30 = 16 + 8 + 6
    // becomes 33;1;5. Red and blue swap places in ANSI, so background 1 is sent as 44 and 4 as 41.
    int foreground;
    int background;  // -1: SetForeground only
    const char* sent;
  } steps[] = {
      {7, 0, ""},                      // already in force
      {14, 1, "\x1b[0;44;33;1m"},
      {14, 1, ""},
      {14, 4, "\x1b[0;41;33;1m"},     // new background, same foreground
      {12, -1, "\x1b[0;31;1m"},
      {20, -1, "\x1b[0;31;5m"},       // blinking
      {30, -1, "\x1b[0;33;1;5m"},     // bright and blinking
      {30, -1, ""},
      {9, 4, "\x1b[0;41;34;1m"},      // the background is sent again
      {0, 7, "\x1b[0;47;30m"},
  };
  // The steps depend on their order, as each starts from the colours the one before left in
  // Session.
  for (const Step& s : steps) {
    if (s.background < 0) {
      SetForeground(static_cast<int16_t>(s.foreground));
    } else {
      SetColours(static_cast<int16_t>(s.foreground), static_cast<int16_t>(s.background));
    }
    EXPECT_EQ(TakeSent(), s.sent) << s.foreground << "/" << s.background;
  }
  EXPECT_EQ(Session.Foreground, 0);
  EXPECT_EQ(Session.Background, 7);
}

TEST_F(TerminalOutputTest, ForegroundLeavesTheStoredBackground) {
  Session.AnsiOn = true;
  SetColours(7, 4);
  SetForeground(kInputColour);
  // The sent sequence starts with 0, which resets the terminal's background too, but the stored
  // value stays the one SetColours was given.
  EXPECT_EQ(Session.Background, 4);
  EXPECT_EQ(Session.Foreground, 14);
  EXPECT_EQ(TakeSent(), Esc("[0;41;37m") + Esc("[0;33;1m"));
}

TEST_F(TerminalOutputTest, WithoutAnsiOrInLocalModeNothingIsSent) {
  SetColours(14, 1);
  SetForeground(12);
  EXPECT_EQ(TakeSent(), "");
  EXPECT_EQ(Session.Foreground, 7);  // not even the local screen changes
  EXPECT_EQ(Session.Background, 0);

  Settings.LocalMode = true;
  Session.AnsiOn = true;
  SetColours(14, 1);
  SetForeground(12);
  EXPECT_EQ(TakeSent(), "");
  // In local mode with ANSI on, the stored colours follow the calls although nothing is sent.
  EXPECT_EQ(Session.Foreground, 12);
  EXPECT_EQ(Session.Background, 1);
}

TEST_F(TerminalOutputTest, ColourTextBeginsALineInARoleColour) {
  Session.AnsiOn = true;
  SetColours(7, 1);
  // Discards the sequence from SetColours, so that the next check holds only what the line itself
  // sends.
  TakeSent();
  PrintLine(ColourText(kSpecialColour) + "Special");
  // Unlike SetForeground, ColourText includes the stored background: 1 appears as 44.
  EXPECT_EQ(TakeSent(), Esc("[0;44;36;1m") + "Special\r\n");
}

TEST_F(TerminalOutputTest, DayAndFileTargets) {
  PrintDay(7);
  EXPECT_EQ(TakeSent(), "Date:    7 ");

  TextWriter file = CreateTextWriter("unused.txt");
  PrintLineOrFile("line", true, file);
  PrintTextOrFile("piece", true, file);
  EXPECT_EQ(file.text, "line\r\npiece");
  PrintLineOrFile("line", false, file);
  PrintTextOrFile("piece", false, file);
  // The sent text was not taken after the calls with true, so this also shows that those sent the
  // caller nothing.
  EXPECT_EQ(TakeSent(), "line\r\npiece");
}

TEST_F(TerminalOutputTest, LostCarrierEndsTheCallBeforeAnyOutput) {
  DropCarrier();
  // The two messages differ in one capital, which tells the carrier test of PrintLine from that of
  // SendRemote.
  EXPECT_ABNORMAL_EXIT(PrintLine("never"), "^Lost carrier...\r\n<abnormal exit>\n$");
  EXPECT_ABNORMAL_EXIT(SendRemote("never"), "^Lost Carrier...\r\n<abnormal exit>\n$");
}

TEST_F(TerminalOutputTest, LocalModeNeverTestsTheCarrier) {
  Settings.LocalMode = true;
  DropCarrier();
  // Getting past this call is part of the check, since a carrier test here would end the program.
  LocalOutput([] { PrintLine("still here"); });
  EXPECT_EQ(TakeSent(), "");
}

}  // namespace
