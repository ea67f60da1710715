/*
 * Checks the questions put to a caller and the paged display of text files, which asks one of
 * those questions between pages. Answers come either from FeedCallerInput, as keys already
 * waiting, or from TypeWhenAsked, as replies queued for successive waits. The expected strings
 * contain the echo too: a typed return is echoed as a carriage return and the line is then ended,
 * which gives "\r\r\n". For text files, small helpers build the expected output from numbered
 * lines and the page question, so that the place of a question within a line can be checked
 * exactly.
 */
#include "door/prompts.h"

#include <cstdio>

#include "door/line_input.h"
#include "tests/door/door_test_support.h"
#include "tests/harness/scratch_files.h"

namespace {

using PromptsTest = DoorTest;

const std::string kRejectNumber = "\r\nThat input was not a number, please try again!\r\n\r\n";

TEST_F(PromptsTest, CommandListShowsTheLettersInOrder) {
  // The letters are given out of order and come out sorted. The digit 1 is in the set but is not
  // listed, and an empty set leaves just the two arrows.
  CharSet letters = MakeCharSet("BAQH1");
  EXPECT_EQ(BuildCommandList(letters, 'H', true), "<-A,B,[H],Q->");
  EXPECT_EQ(BuildCommandList(letters, 'H', false), "<-A,B,H,Q->");
  EXPECT_EQ(BuildCommandList(CharSet{}, 'H', true), "<-->");
}

TEST_F(PromptsTest, CommandPromptHighlightsItsDefault) {
  Session.AnsiOn = true;
  InstallCommands(MakeCharSet("ABHQ"), 'H');
  TypeWhenAsked("\r");
  EXPECT_EQ(PromptCommand("Main command", 'H', DefaultsShown), 'H');
  // The highlight covers the brackets and the letter, and the normal colour is back before the
  // comma. The input colour starts after the question mark and ends once the line is finished.
  EXPECT_EQ(TakeSent(), " \r\nMain command<-A,B," + Esc("[0;40;37;1m") + "[H]" + Esc("[0;40;37m") +
                            ",Q->?" + Esc("[0;33;1m") + "\r\r\n" + Esc("[0;37m"));
}

TEST_F(PromptsTest, CommandIsTheFirstLetterOfTheAnswerInUpperCase) {
  InstallCommands(MakeCharSet("ABHQ"), 'H');
  // One line answers two prompts: the x is dropped with its word, and the b after the space is
  // kept for the next prompt, which needs no more typing.
  FeedCallerInput("qx b\r");
  EXPECT_EQ(PromptCommand("Main command", 'H', DefaultsShown), 'Q');
  EXPECT_EQ(PromptCommand("Main command", 'H', DefaultsShown), 'B');
}

TEST_F(PromptsTest, DefaultOutsideTheSetIsRejected) {
  InstallCommands(MakeCharSet("AB"), 'H');
  // A bare return stands for H, which is tested against the set like a typed letter and refused.
  // The repeated prompt follows the refusal without the " \r\n" that opened the first one.
  TypeWhenAsked("\r");
  TypeWhenAsked("a\r");
  EXPECT_EQ(PromptCommand("Menu", 'H', DefaultsShown), 'A');
  EXPECT_EQ(TakeSent(),
            " \r\nMenu<-A,B->?\r\r\n"
            "\r\nThat input was not a command, please try again!\r\n\r\n"
            "Menu<-A,B->?a\r\r\n");
}

// A minus sign is ignored, and text without a number gives 0, not the default; an empty answer
// alone gives 17. Leading zeros do no harm, 32767 is the largest number taken, and "1,000" gives 1
// because the number ends at the comma.
TEST_F(PromptsTest, NumberAnswers) {
  struct Case {
    const char* typed;
    int16_t want;
  } cases[] = {
      {"-5\r", 5}, {"abc\r", 0}, {"\r", 17}, {"0032767\r", 32767}, {"1,000\r", 1},
  };
  for (const Case& c : cases) {
    InstallRecordingDriver();
    // Anything still stacked from one case would answer the next case's prompt.
    Session.StackedInput.clear();
    TypeWhenAsked(c.typed);
    EXPECT_EQ(PromptNumber("Quantity", 17, DefaultsShown), c.want) << c.typed;
  }
}

TEST_F(PromptsTest, NumberAbove32767IsRefused) {
  // A refused number also throws away the answers stacked behind it and tells the caller which
  // they were. The 12 after the semicolon is therefore not used, and a second 12 has to be typed.
  TypeWhenAsked("40000;12\r");
  TypeWhenAsked("12\r");
  EXPECT_EQ(PromptNumber("Ships to send, please", 0, DefaultsShown), 12);
  // The prompt text is cut to 20 characters, which drops the last e of "please".
  EXPECT_EQ(TakeSent(), "Ships to send, pleas[0]>40000;12\r\r\n" + kRejectNumber +
                            "Stacked inputs were: ;12\r\n\r\nShips to send, pleas[0]>12\r\r\n");
}

TEST_F(PromptsTest, NumberOutsideTheBoundsIsAskedAgain) {
  // 30 lies below the lower bound and is refused; 132 is the upper bound itself and is accepted.
  TypeWhenAsked("30\r");
  TypeWhenAsked("132\r");
  EXPECT_EQ(PromptNumberBetween("Map Width", 80, DefaultsShown, 40, 132), 132);
  EXPECT_EQ(TakeSent(),
            "Map Width[80]>30\r\r\n"
            "\r\nThat input was not between 40 and 132 inclusive, please try again!\r\n\r\n"
            "Map Width[80]>132\r\r\n");

  TypeWhenAsked("\r");  // a default is taken without the bounds test
  EXPECT_EQ(PromptNumberBetween("View Width", 2, DefaultsShown, 4, 23), 2);
}

TEST_F(PromptsTest, HiddenDefaultNeedsAnAnswer) {
  TypeWhenAsked("\r");
  TypeWhenAsked("9\r");
  EXPECT_EQ(PromptNumber("Ships", 3, DefaultsHidden), 9);
  // The hidden default is neither shown in brackets nor taken for an empty answer. The prompt
  // comes again behind "Well?..." until something is typed.
  EXPECT_EQ(TakeSent(), "Ships>\r\r\nWell?... Ships>9\r\r\n");
}

TEST_F(PromptsTest, YesNoAnswers) {
  struct Case {
    bool default_yes;
    bool allow_default;
    const char* typed;
    bool want;
    const char* prompt;
  } cases[] = {
      {false, true, "\r", false, "\"Save Msg?\" <Y/[N]> "},
      {true, true, "\r", true, "\"Save Msg?\" <[Y]/N> "},
      {true, true, "nope\r", false, "\"Save Msg?\" <[Y]/N> "},
      {false, false, " yes\r", true, "\"Save Msg?\" <Y or N> "},
  };
  for (const Case& c : cases) {
    InstallRecordingDriver();
    TypeWhenAsked(c.typed);
    EXPECT_EQ(PromptYesNo("Save Msg?", c.default_yes, c.allow_default), c.want) << c.typed;
    EXPECT_EQ(TakeSent(), std::string(c.prompt) + c.typed + "\r\n") << c.typed;
  }
}

TEST_F(PromptsTest, YesNoRejectsOtherAnswers) {
  // "maybe" starts with neither letter, so the question is put again; the y that follows sets the
  // quit request.
  TypeWhenAsked("maybe\r");
  TypeWhenAsked("y\r");
  ConfirmQuit();
  EXPECT_TRUE(Session.QuitRequested);
  EXPECT_EQ(TakeSent(),
            "\"I Really want to Quit\" <Y/[N]> maybe\r\r\n"
            "\r\nThat input was not Yes or No, please try again!\r\n\r\n"
            "\"I Really want to Quit\" <Y/[N]> y\r\r\n");
}

TEST_F(PromptsTest, PageQueryLeavesTheMenuLettersAsTheyWere) {
  InstallCommands(MakeCharSet("ABHQ"), 'H');
  TypeWhenAsked("\r");
  // The page question has its own letters, C, E and M, and must put back both the caller's set and
  // the list with its default H, or the menu that showed the text would go on with the wrong
  // letters.
  EXPECT_EQ(PageQuery('M'), 'M');
  EXPECT_EQ(TakeSent(), " \r\nText... More, End, or Continuous <-C,E,[M]->?\r\r\n");
  EXPECT_EQ(Session.CommandList, "<-A,B,[H],Q->");
  EXPECT_EQ(Session.CommandSet, MakeCharSet("ABHQ"));
}

TEST_F(PromptsTest, CallerWhoHangsUpAtTheEndOfATextIsNotWaitedForEver) {
  // No key is queued, so the wait finds the caller gone. It has to end through the abnormal exit
  // instead of looping.
  EXPECT_ABNORMAL_EXIT(WaitEndOfText(), "^lost carrier...\r\n<abnormal exit>\n$");
}

// Text files.

class TextFileTest : public DoorTest {
 protected:
  std::string File(const std::string& contents) {
    // The counter gives each file of a test its own name: 1.txt, then 2.txt.
    std::string name = directory_.PathOf(std::to_string(++files_) + ".txt");
    WriteFixture(name, contents);
    return name;
  }

 private:
  ScratchDirectory directory_;
  int files_ = 0;
};

std::string Lines(int from, int to) {
  std::string text;
  char line[16];
  for (int i = from; i <= to; ++i) {
    std::snprintf(line, sizeof line, "Line %02d\r\n", i);
    text += line;
  }
  return text;
}

// The typed text is given without its return; the echo of that return is part of the ending added
// here.
std::string Query(const std::string& typed) {
  return " \r\nText... More, End, or Continuous <-C,E,[M]->?" + typed + "\r\r\n";
}

const std::string kEndOfText = "\r\nEnd of text... Press any key to continue...\r\n";

// The question comes when the 22nd line's carriage return is reached, before
// it is sent.
std::string PagedLines(int from, int to, const std::string& typed) {
  std::string text = Lines(from, to);
  text.insert(text.size() - 2, Query(typed));
  return text;
}

TEST_F(TextFileTest, PagesAfterEvery22Lines) {
  std::string name = File(Lines(1, 60));
  // An m and a bare return both go on to the next page, M being the default. The last 16 lines do
  // not fill a page, so the third reply, the space, answers the closing wait.
  TypeWhenAsked("m\r");
  TypeWhenAsked("\r");
  TypeWhenAsked(" ");
  PrintTextFile(name, true);
  EXPECT_EQ(TakeSent(), PagedLines(1, 22, "m") + PagedLines(23, 44, "") + Lines(45, 60) + kEndOfText);
  EXPECT_TRUE(Recorder.typed.empty());
}

TEST_F(TextFileTest, EndStopsAnAbortableDisplayAtOnce) {
  std::string name = File(Lines(1, 60));
  TypeWhenAsked("e\r");
  PrintTextFile(name, true);
  std::string shown = PagedLines(1, 22, "e");
  EXPECT_EQ(TakeSent(), shown.substr(0, shown.size() - 1));  // the line feed is not reached
}

TEST_F(TextFileTest, EndCannotStopADisplayThatMustBeSeen) {
  std::string name = File(Lines(1, 60));
  TypeWhenAsked("e\r");
  TypeWhenAsked("e\r");
  PrintTextFile(name, false);
  const std::string sorry = "Sorry... You have to see this next part...\r\n";
  std::string first = PagedLines(1, 22, "e");
  std::string second = PagedLines(23, 44, "e");
  first.insert(first.size() - 2, sorry);
  second.insert(second.size() - 2, sorry);
  EXPECT_EQ(TakeSent(), first + second + Lines(45, 60));  // ended with E: no final wait
}

TEST_F(TextFileTest, ContinuousShowsTheRestWithoutQuestions) {
  std::string name = File(Lines(1, 60));
  TypeWhenAsked("c\r");
  TypeWhenAsked("x");
  PrintTextFile(name, true);
  EXPECT_EQ(TakeSent(), PagedLines(1, 22, "c") + Lines(23, 60) + kEndOfText);
}

TEST_F(TextFileTest, KeyStopsAnAbortableDisplayAfterTheCurrentCharacter) {
  std::string name = File(Lines(1, 60));
  // The key is waiting before the first character goes out, so the display stops after the L.
  // Unlike E, a key still leads to the closing wait, which the space answers.
  FeedCallerInput("k");
  TypeWhenAsked(" ");
  PrintTextFile(name, true);
  EXPECT_EQ(TakeSent(), "L\r\n" + kEndOfText);
}

TEST_F(TextFileTest, FileContents) {
  struct Case {
    std::string contents;
    std::string sent;
  } cases[] = {
      // A form feed fills the page, so the next line end asks.
      {"A\r\n\fB\r\nC\r\n",
       "A\r\n" + Repeat("\r\n", 21) + "B" + Query("") + "\r\nC\r\n" + kEndOfText},
      {"\x1b[1mBold\tTab\r\n\x1aNot shown", "\x1b[1mBold\tTab\r\n" + kEndOfText},
      {"Unix\nlines\n", "Unix\r\nlines\r\n" + kEndOfText},
      {"", kEndOfText},
  };
  for (const Case& c : cases) {
    InstallRecordingDriver();
    // Just the first case needs both replies, one for the page question and one for the closing
    // wait. In the others the return itself answers the closing wait.
    TypeWhenAsked("\r");
    TypeWhenAsked(" ");
    PrintTextFile(File(c.contents), true);
    EXPECT_EQ(TakeSent(), c.sent) << c.contents;
  }
}

TEST_F(TextFileTest, MissingFileIsReportedAndTheCallGoesOn) {
  // No reply is queued: after the report the routine returns without the closing wait.
  PrintTextFile("no_such_file.txt", true);
  EXPECT_EQ(TakeSent(),
            "\r\nFile no_such_file.txt does not exist in PrintTextFile!\r\n\r\n"
            "\r\nPlease alert the sysop of this problem as soon as possible.\r\n\r\n");
}

}  // namespace
