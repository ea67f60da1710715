// gameplay's messages: written at the main menu's C, read at the log-in and
// after R, and handled in the editor's mail processing; local calls and a
// caller on the line, the message file decoded on disk after every call,
// and dailyexec's purge on the next date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/messages/message_records.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using Steps = std::vector<InputStep>;

// These are the empires' numbers in the fixture, and also what a player types at "Player ID?".
constexpr int16_t kJoe = 1, kRita = 2;
constexpr int16_t kDay = 5;  // the fixture's game day

// korvam.dat is the message file in use. The tests also read korvam.dnw, to see what a finished or
// broken-off review leaves there.
std::vector<MessageRecord> SavedMessages(const GameplayGame& game, const char* name = "korvam.dat") {
  return ReadRecords<MessageRecord>(game.dir.PathOf(name));
}

// A message of today's, as it lies in the file.
std::vector<MessageRecord> Message(int16_t sender, int16_t receiver, const Lines& texts,
                                   bool deleted = false, int16_t day = kDay) {
  // A message takes one record per line of text, so two texts give two records, in order.
  return MessageOf(sender, receiver, texts, deleted, day);
}

// A known player's call: the log-in, where "Review messages" gets the
// answer given, the commands, and the quit.
Steps Call(const char* review, const Steps& commands) {
  // The review answer is the one part of the log-in that varies: Enter accepts the default and
  // starts the review, "n\r" skips it. Tests that expect "Save Msg?" during the log-in need the
  // former.
  Steps steps = {{"View Credits", "\r"}, {"Review results", "\r"}, {"Review messages", review}};
  steps.insert(steps.end(), commands.begin(), commands.end());
  steps.push_back({"Main command", "q\r"});
  steps.push_back({"Quit", "y\r"});
  steps.push_back({"Thank you for playing Korvane", ""});  // a caller stays on the line till then
  return steps;
}

Steps CallWithoutReview(const Steps& commands) { return Call("n\r", commands); }
Steps CallWithReview(const Steps& commands) { return Call("\r", commands); }

// The first list is taken by value, so appending to it leaves shared lists such as kSendAndLeave
// untouched, and calls can be nested.
Steps Then(Steps steps, const Steps& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// The prompt of line n while a message is typed.
std::string LinePrompt(int n) {
  // Numbers are set right-aligned in three places: 1 gives "  1-" and 100 gives "100-". The min
  // keeps the unsigned subtraction from wrapping round once a number has more than three digits.
  std::string number = std::to_string(n);
  return std::string(3 - std::min<size_t>(3, number.size()), ' ') + number + "-";
}

// C, a message to Rita of the lines typed (each at its line's prompt), and
// the empty line that ends the typing.
Steps WriteToRita(const Lines& typed) {
  Steps steps = {{"Main command", "c\r"}, {"Player ID?", "2\r"}};
  // The loop runs one step past the last text: two lines typed means answers at prompts 1 and 2
  // and a bare Enter at prompt 3, which ends the typing.
  for (size_t n = 0; n <= typed.size(); ++n) {
    steps.push_back({LinePrompt(static_cast<int>(n + 1)), n < typed.size() ? typed[n] + "\r" : "\r"});
  }
  return steps;
}

// A message stays in the editor after it is sent, so leaving still asks whether to save it. The n
// drops it; with the default it would be kept and offered at the next C.
const Steps kSendAndLeave = {{"Msg Command", "s\r"}, {"Ok To Send", "\r"}, {"Msg Command", "q\r"},
                             {"Save existing message for later", "n\r"}};

struct EditorCase {
  // Besides labelling failures, this text is how RunEditorCases recognizes the signature case, so
  // the two must be changed together.
  const char* what;
  Steps steps;  // after the log-in
  // The whole message file expected after the call, empty where nothing may have been sent.
  std::vector<MessageRecord> saved;
  const char* shown;  // a line the call shows
};

std::vector<EditorCase> EditorCases() {
  const std::string digits80 = [] {
    std::string text;
    for (int n = 0; n < 8; ++n) text += "1234567890";
    return text;
  }();
  std::string words;
  for (int n = 0; n < 14; ++n) words += "word ";
  const std::string long_line = std::string(66, '-') + " x end";  // 72 characters
  return {
      {"80 characters without a blank",
       Then({{"Main command", "c\r"}, {"Player ID?", "2\r"}, {"  1-", digits80 + "\r"}, {"  3-", "\r"}},
            kSendAndLeave),
       Message(kJoe, kRita, {digits80.substr(0, 72), digits80.substr(72)}),
       "  2 lines sent to: Rival Reach"},
      {"words past column 72",
       Then({{"Main command", "c\r"}, {"Player ID?", "2\r"}, {"  1-", words + "wrapping\r"}, {"  3-", "\r"}},
            kSendAndLeave),
       Message(kJoe, kRita, {words.substr(0, 69), "wrapping"}),
       "word wr\b \b\b \b\b \b\r\n  2-wrapping"},
      {"a blank exactly at 72",
       Then({{"Main command", "c\r"}, {"Player ID?", "2\r"}, {"  1-", std::string(71, 'x') + " yz\r"},
             {"  3-", "\r"}},
            kSendAndLeave),
       Message(kJoe, kRita, {std::string(71, 'x'), "yz"}), "  2-yz"},
      {"an empty first line", {{"Main command", "c\r"}, {"Player ID?", "2\r"}, {"  1-", "\r"}}, {},
       "Message aborted"},
      {"S twice", Then(WriteToRita({"twice"}), Then({{"Msg Command", "s\r"}, {"Ok To Send", "y\r"}}, kSendAndLeave)),
       Concat({Message(kJoe, kRita, {"twice"}), Message(kJoe, kRita, {"twice"})}), "  1 lines sent to: Rival Reach"},
      {"the only line deleted",
       Then(WriteToRita({"only"}), {{"Msg Command", "d\r"}, {"aborts", "1\r"}, {"Msg Command", "s\r"},
                                    {"Msg Command", "q\r"}}),
       {}, "Ha... that msg is empty!  Not sent!!"},
      {"insert after 0 and after the end",
       Then(WriteToRita({"b"}), Then({{"Msg Command", "i\r"}, {"Insert After", "0\r"}, {"  1-", "a1\r"},
                                      {"  2-", "a2\r"}, {"  3-", "\r"}, {"Msg Command", "i\r"},
                                      {"Insert After", "99\r"}, {"100-", "c\r"}, {"101-", "\r"}},
                                     kSendAndLeave)),
       Message(kJoe, kRita, {"a1", "a2", "b", "c"}), "  4 lines sent to: Rival Reach"},
      {"find and replace: Y, then N",
       Then(WriteToRita({"the cat sat"}),
            Then({{"Msg Command", "e\r"}, {"Start with Line?", "\r"}, {"End Line", "\r"}, {"Find...>", "at\r"},
                  {"Replace with...>", "og\r"}, {"Do what", "y\r"}, {"Do what", "n\r"}},
                 kSendAndLeave)),
       Message(kJoe, kRita, {"the cog sat"}), "Specified change sequence completed"},
      {"find and replace: H, then A",
       Then(WriteToRita({"at at", "hat"}),
            Then({{"Msg Command", "e\r"}, {"Start with Line?", "\r"}, {"End Line", "\r"}, {"Find...>", "at\r"},
                  {"Replace with...>", "og\r"}, {"Do what", "h\r"}, {"Do what", "a\r"}},
                 kSendAndLeave)),
       Message(kJoe, kRita, {"og og", "hog"}), "Do <A>ll remaining changes, <Q>uit, return to msg level"},
      {"find and replace: Q",
       Then(WriteToRita({"at at", "at"}),
            Then({{"Msg Command", "e\r"}, {"Start with Line?", "\r"}, {"End Line", "\r"}, {"Find...>", "at\r"},
                  {"Replace with...>", "og\r"}, {"Do what", "y\r"}, {"Do what", "q\r"}},
                 kSendAndLeave)),
       Message(kJoe, kRita, {"og at", "at"}), "Specified change sequence completed"},
      {"find and replace: an overflow",
       Then(WriteToRita({long_line, "x"}),
            Then({{"Msg Command", "e\r"}, {"Start with Line?", "\r"}, {"End Line", "\r"}, {"Find...>", "x\r"},
                  {"Replace with...>", "12345\r"}, {"Do what", "y\r"}, {"Do what", "y\r"}},
                 kSendAndLeave)),
       Message(kJoe, kRita, {long_line, "12345"}), "Change not done, would overflow line: 1"},
      {"the signature line",
       Then(WriteToRita({"yours"}), Then({{"Msg Command", "t\r"}}, kSendAndLeave)),
       Message(kJoe, kRita, {"yours", "<signature>"}), " Added Line:"},
      {"a message kept and offered at the next C",
       Then(WriteToRita({"later"}),
            Then({{"Msg Command", "q\r"}, {"Save existing message for later", "\r"}, {"Main command", "c\r"},
                  {"You have an existing Message in storage...", ""}},
                 kSendAndLeave)),
       Message(kJoe, kRita, {"later"}), "Message is addressed to: Rival Reach"},
      {"the addressee changed with N",
       Then({{"Main command", "c\r"}, {"Player ID?", "0\r"}, {"Player ID?", "3\r"}, {"Player ID?", "2\r"},
             {"  1-", "to myself\r"}, {"  2-", "\r"}, {"Msg Command", "n\r"}, {"Player ID?", "1\r"}},
            kSendAndLeave),
       Message(kJoe, kJoe, {"to myself"}), "That input was not a Player, please try again!"},
  };
}

// The signature holds the clock's date and time.
void ExpectSignature(std::vector<MessageRecord>& saved) {
  // The check comes first because the lines below index the second record. ASSERT_EQ leaves this
  // function alone, so the caller still compares the records afterwards.
  ASSERT_EQ(saved.size(), 2u);
  const std::string& signature = saved[1].Text;
  EXPECT_EQ(signature.substr(0, 15), "Joe's Realm on ") << signature;
  // "Joe's Realm on " has 15 characters, which leaves 24 for the date and time. Their length is
  // checked, their value is not.
  EXPECT_EQ(signature.size(), 39u) << signature;
  // The changing text is replaced by the marker used in the case's expected records, so the common
  // comparison can follow.
  saved[1].Text = "<signature>";
}

// The same cases run over both kinds of connection, so the two must store the same messages and
// show the same lines.
void RunEditorCases(const std::string& port, const std::string& routines) {
  for (const EditorCase& c : EditorCases()) {
    SCOPED_TRACE(c.what);
    // A fresh directory per case starts with an empty message file, so no case sees mail from the
    // one before.
    GameplayGame game;
    game.Write(port, routines);
    const ProgramRun run = game.Play(CallWithoutReview(c.steps));
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    // The farewell shows that the script got through to the quit; a finished program alone would
    // not prove that.
    EXPECT_NE(run.out.find("Thank you for playing Korvane"), std::string::npos) << run.out;
    std::vector<MessageRecord> saved = SavedMessages(game);
    // The conversion to std::string makes this compare the text; two char pointers would compare
    // addresses.
    if (std::string(c.what) == "the signature line") ExpectSignature(saved);
    ExpectSameRecords(saved, c.saved);
  }
}

TEST(GameplayMessages, TheEditorInALocalCall) { RunEditorCases("L", "Inter"); }

// The caller on the door's standard input and output.
TEST(GameplayMessages, TheEditorWithACallerOnTheLine) { RunEditorCases("1", "Fossil"); }

// Four calls share one directory, and each starts from the message file the last one left. The
// exit codes are therefore asserted before the files are looked at.
TEST(GameplayMessages, SentByOnePlayerAndReadByTheOtherInALaterCall) {
  GameplayGame game;
  game.Write();
  // Write made Joe the caller; replacing the user file is enough to put Rita on instead, with the
  // game's records left as they are.
  game.WriteUserInfo("Rita Rival");
  // Rita accepts the review with no mail waiting, so no "Save Msg?" step may follow; the script
  // would wait for it in vain.
  ProgramRun run = game.Play(CallWithReview(Then({{"Main command", "c\r"}, {"Player ID?", "1\r"},
                                                  {"  1-", "Greetings, Joe.\r"}, {"  2-", "Peace?\r"},
                                                  {"  3-", "\r"}},
                                                 kSendAndLeave)));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const auto message = Message(kRita, kJoe, {"Greetings, Joe.", "Peace?"});
  ExpectSameRecords(SavedMessages(game), message);

  // Joe's next call offers it at the log-in; he keeps it.
  game.WriteUserInfo("Joe Caller");
  // Enter at "Save Msg?" takes the default, Y, and keeps the message.
  run = game.Play(CallWithReview({{"Save Msg?", "\r"}}));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("Messages, Today's Date:    5  \r\n"
                         "Date:    5  From: Rival Reach ID: 2\r\n"
                         "  1: Greetings, Joe.\r\n"
                         "  2: Peace?\r\n"),
            std::string::npos)
      << run.out;
  ExpectSameRecords(SavedMessages(game), message);
  // After a completed review korvam.dnw holds the message too. It still does after the next call,
  // when korvam.dat is already empty, so the two files must not be expected to agree.
  ExpectSameRecords(SavedMessages(game, "korvam.dnw"), message);

  // In the call after, R shows it again after the results; let go, it is gone.
  run = game.Play(CallWithoutReview({{"Main command", "r\r"}, {"Save Msg?", "n\r"}}));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(SavedMessages(game).empty());
  ExpectSameRecords(SavedMessages(game, "korvam.dnw"), message);
  // A last review shows that the message let go is gone for the player as well as from the file.
  run = game.Play(CallWithReview({}));
  EXPECT_NE(run.out.find("sorry, You have no undeleted messages..."), std::string::npos) << run.out;
}

// Mail processing is reached from the editor, which a first line opens.
Steps IntoMailProcessing(const Steps& commands) {
  // An empty first line would abort the message, hence the draft. It is not sent, and the n at the
  // end drops it, so the message file holds only what the given commands leave there.
  Steps steps = Then(WriteToRita({"draft"}), {{"Msg Command", "p\r"}});
  steps = Then(steps, commands);
  return Then(steps, {{"Process Command", "q\r"}, {"Msg Command", "q\r"},
                      {"Save existing message for later", "n\r"}});
}

// The listing pauses after 19 messages and again after 19 more, before numbers 20 and 39. A third
// pause would come before number 58, which 45 messages do not reach.
TEST(GameplayMessages, TheListingOf45MessagesAsksBeforeThe20thAndThe39th) {
  GameplayGame game;
  game.Write();
  std::vector<MessageRecord> file;
  for (int16_t n = 1; n <= 45; ++n) {
    // Odd numbers are two-line messages from Rita, even ones single lines from Joe. That makes 23
    // * 2 + 22 = 68 records for 45 messages, so a listing that counted records would pause at the
    // wrong places and report the wrong total.
    file = Concat({file, n % 2 ? Message(kRita, kJoe, {"in", "two lines"}, false, n)
                               : Message(kJoe, kRita, {"out"}, false, n)});
  }
  WriteRecords(game.dir.PathOf("korvam.dat"), file);
  // The first pause is answered with Enter and the second with m, so the default and the typed
  // answer must both continue the listing.
  const ProgramRun run = game.Play(CallWithoutReview(IntoMailProcessing(
      {{"Process Command", "l\r"}, {"Continuous", "\r"}, {"Continuous", "m\r"}})));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string& out = run.out;
  const size_t first_question = out.find("More, End, or Continuous");
  // Starting one character further on skips the question already found; the same step after the
  // second shows that there is no third.
  const size_t second_question = out.find("More, End, or Continuous", first_question + 1);
  ASSERT_NE(second_question, std::string::npos) << out;
  EXPECT_EQ(out.find("More, End, or Continuous", second_question + 1), std::string::npos);
  // The sender's name follows from the number, Rita for odd and Joe for even, so these four checks
  // tie each pause to its exact place and also confirm the order.
  EXPECT_LT(out.find("   19 | Rival Reach"), first_question);
  EXPECT_GT(out.find("   20 | Joe's Realm"), first_question);
  EXPECT_LT(out.find("   38 | Joe's Realm"), second_question);
  EXPECT_GT(out.find("   39 | Rival Reach"), second_question);
  EXPECT_NE(out.find("   45 | Rival Reach                       | Joe's Realm"), std::string::npos);
  EXPECT_NE(out.find("\r\nYou currently have 45 incoming/outgoing message(s).\r\n"), std::string::npos);
  // Listing must leave the file as it was, and the draft must not have got into it.
  ExpectSameRecords(SavedMessages(game), file);
}

// Deleting takes two stages: the player's commands mark records, and the daily maintenance later
// removes them. The test follows one file through both.
TEST(GameplayMessages, MassDeleteThenAScanThenTheNextDaysPurge) {
  GameplayGame game;
  game.Write();
  // The messages differ in length so that marking has to cover all lines of a message, and Joe's
  // own letter lies between the two to show that outgoing mail is spared.
  const auto first = Message(kRita, kJoe, {"first", "of two lines"});
  const auto to_rita = Message(kJoe, kRita, {"to Rita"});
  const auto second = Message(kRita, kJoe, {"second", "of three", "lines"});
  WriteRecords(game.dir.PathOf("korvam.dat"), Concat({first, to_rita, second}));
  ProgramRun run = game.Play(CallWithoutReview(IntoMailProcessing(
      {{"Process Command", "m\r"}, {"Mass delete all incoming mail", "y\r"}})));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The count is of messages, 2, although 5 records are marked.
  EXPECT_NE(run.out.find("2 message(s) addressed to you were deleted."), std::string::npos) << run.out;
  const auto deleted_first = Message(kRita, kJoe, {"first", "of two lines"}, true);
  const auto deleted_second = Message(kRita, kJoe, {"second", "of three", "lines"}, true);
  // Marked messages keep their place and text, so the file has the same six records in the same
  // order.
  ExpectSameRecords(SavedMessages(game), Concat({deleted_first, to_rita, deleted_second}));

  // Two more arrive; the scan deletes the first and leaves the next.
  const auto third = Message(kRita, kJoe, {"third"});
  const auto fourth = Message(kRita, kJoe, {"fourth"});
  // The file is written anew with the marked messages still in it. The scan must pass over these
  // and over Joe's own letter, and stop first at "third".
  WriteRecords(game.dir.PathOf("korvam.dat"), Concat({deleted_first, to_rita, deleted_second, third, fourth}));
  run = game.Play(CallWithoutReview(IntoMailProcessing({{"Process Command", "s\r"},
                                                        {"Scan Command", "d\r"},
                                                        {"Delete this message?", "y\r"},
                                                        {"Scan Command", "q\r"}})));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // Seeing "fourth" shows that the scan moves on by itself after a deletion. The q then leaves
  // that message unmarked.
  EXPECT_NE(run.out.find("  1: fourth\r\n"), std::string::npos) << run.out;
  const auto deleted_third = Message(kRita, kJoe, {"third"}, true);
  ExpectSameRecords(SavedMessages(game), Concat({deleted_first, to_rita, deleted_second, deleted_third, fourth}));

  // The next date's maintenance keeps exactly the others.
  WriteGameDay(game.dir, kDay, DateFromToday(-1));
  const ProgramRun exec = RunProgram(ProgramPath("dailyexec"), game.dir.path);
  ASSERT_EQ(exec.exit_code, 0) << exec.out << exec.err;
  EXPECT_NE(exec.out.find(" Purging deleted messages..."), std::string::npos) << exec.out;
  // Of the eight records, the six marked ones go: 2 of the first message, 3 of the second and 1 of
  // the third. The other two keep their order.
  ExpectSameRecords(SavedMessages(game), Concat({to_rita, fourth}));
}

// A review that breaks off halfway must not take effect in part: neither the message already let
// go nor those not yet reached may be lost or doubled.
TEST(GameplayMessages, AHangUpDuringAReviewLeavesEveryMessageOnce) {
  GameplayGame game;
  game.Write("1", "Fossil");
  const auto first = Message(kRita, kJoe, {"first"});
  const auto to_rita = Message(kJoe, kRita, {"to Rita"});
  const auto second = Message(kRita, kJoe, {"second", "two"});
  const auto file = Concat({first, to_rita, second});
  WriteRecords(game.dir.PathOf("korvam.dat"), file);
  // The caller lets the first go, then hangs up at the second.
  const ProgramRun run = game.Play({{"View Credits", "\r"}, {"Review results", "\r"}, {"Review messages", "\r"},
                                    {"Save Msg?", "n\r"}, {"  2: two", ""}});
  // Losing the caller is handled as an orderly end, with exit code 0 and a notice on the error
  // output.
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  // This confirms that the n for the first message was taken before the line dropped; without it
  // the unchanged file below would prove little.
  EXPECT_NE(run.out.find("  1: first\r\n\"Save Msg?\" <[Y]/N> n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("Data saved after Abnormal Exit!"), std::string::npos) << run.err;
  // The n is not carried out: the file still has all four records, none marked as deleted.
  ExpectSameRecords(SavedMessages(game), file);
  EXPECT_TRUE(SavedMessages(game, "korvam.dnw").empty());  // as gameinit left it
}

TEST(GameplayMessages, ControlCodesInNamesAndMessagesAreStoredAsBlanks) {
  // A newcomer on the line types a tab and XOFF into his empire's and home
  // planet's names and into a message to Joe.
  GameplayGame game;
  // Slot 3 is the lowest free one and becomes the newcomer's, which is why the sender below is 3.
  // The name left in it does not make her a known player as long as the slot is free.
  game.empires[2].PlayerName = "Ann Newcomer";
  game.Write("1", "Fossil", "Ann Newcomer");
  // Joining leads straight to the main menu, so the message follows in the same call. Its text is
  // written as several literals because a hex escape takes in as many hex digits as follow:
  // "\x13c" would be a single escape, swallowing the letter c, and the same goes for the d after
  // "\x18".
  const ProgramRun run = game.Play({{"command<", "x\r"},
                                    {"command<", "p\r"},
                                    {"Y or N", "y\r"},
                                    {"continue...", "\r"},
                                    {"max)\r\n>", "Iron\tFist\x13\r"},
                                    {"<Y/[N]> ", "y\r"},
                                    {"max)\r\n>", "Tab\tHome\r"},
                                    {"<Y/[N]> ", "y\r"},
                                    {"Main command", "c\r"},
                                    {"Player ID?", "1\r"},
                                    {"  1-", "a\tb\x13" "c\x18" "d\r"},
                                    {"  2-", "\r"},
                                    {"Msg Command", "s\r"},
                                    {"Ok To Send", "\r"},
                                    {"Msg Command", "q\r"},
                                    {"Save existing message for later", "n\r"},
                                    {"Main command", "q\r"},
                                    {"Quit", "y\r"},
                                    {"Thank you for playing Korvane", ""}});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  // Each control code turns into one blank and is not dropped, so the code typed last leaves a
  // blank at the end of the name.
  EXPECT_EQ(game.SavedEmpires()[2].Name, "Iron Fist ");
  bool home_found = false;
  for (const PlanetRecord& planet : game.SavedPlanets()) {
    // The home planet is found by its owner, so the test does not depend on which one the game
    // picked.
    if (planet.Owner == 3) home_found = planet.Name == "Tab Home";
  }
  EXPECT_TRUE(home_found) << run.out;
  // Three control codes between four letters give exactly three blanks, in a single record.
  ExpectSameRecords(SavedMessages(game), Message(3, kJoe, {"a b c d"}));
}

}  // namespace
