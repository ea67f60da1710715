// A caller on each connection family receives the exact bytes of a dialogue
// through the whole framework (line input, prompts, the name prompt, the
// serial families) and types his answers back, with Enter as CR, CR LF or
// CR NUL and Backspace as DEL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/harness/fd_io.h"

namespace {

const std::string kCr = "\r";
const std::string kCrLf = "\r\n";
const std::string kCrNul{"\r\0", 2};

// The dialogue as the caller sees it, answers echoed as typed: every Enter
// echoes CR, then the line ends with CR LF; DEL echoes as a backspace.
const std::vector<CallStep> kTypedAnswers = {
    {"Command<-[H],L,Q->?", "l" + kCr},
    {"Ships[100]>", "13\x7f" "2" + kCrLf},
    {"\"Expert mode\" <Y/[N]> ", "y" + kCrNul},
    {"(40 char max)\r\n>", "Star Folk" + kCr},
    {"\"Star Folk\" <Y/[N]> ", "yes" + kCrLf},
    {"Leave<-[Q]->?", kCrNul},
    {" Saved. Goodbye!\r\n", ""},
};
const char kTypedTranscript[] =
    "\r\n"
    " Caller dialogue for Joe Caller\r\n"
    " \r\n"
    "Command<-[H],L,Q->?l\r\r\n"
    " Command L\r\n"
    "Ships[100]>13\b \b2\r\r\n"
    "\"Expert mode\" <Y/[N]> y\r\r\n"
    "Please input the name of your new Empire. (40 char max)\r\n"
    ">Star Folk\r\r\n"
    "\"Star Folk\" <Y/[N]> yes\r\r\n"
    " Stored: Star Folk, 12 ships, expert on\r\n"
    " \r\n"
    "Leave<-[Q]->?\r\r\n"
    " Saved. Goodbye!\r\n";

// Answers typed ahead on the first line: each following prompt takes its
// answer and shows it; the name prompt shows and drops what is left.
const std::vector<CallStep> kTypedAhead = {
    {"Command<-[H],L,Q->?", "L;12;y;Star" + kCrLf},
    {"(40 char max)\r\n>", "Nova" + kCr},
    {"\"Nova\" <Y/[N]> ", "y" + kCr},
    {"Leave<-[Q]->?", "q" + kCrNul},
    {" Saved. Goodbye!\r\n", ""},
};
const char kTypedAheadTranscript[] =
    "\r\n"
    " Caller dialogue for Joe Caller\r\n"
    " \r\n"
    "Command<-[H],L,Q->?L;12;y;Star\r\r\n"
    " Command L\r\n"
    "Ships[100]>12\r\n"
    "\"Expert mode\" <Y/[N]> y\r\n"
    " flushing stack...\r\n"
    " Stack:;Star\r\n"
    "Please input the name of your new Empire. (40 char max)\r\n"
    ">Nova\r\r\n"
    "\"Nova\" <Y/[N]> y\r\r\n"
    " Stored: Nova, 12 ships, expert on\r\n"
    " \r\n"
    "Leave<-[Q]->?q\r\r\n"
    " Saved. Goodbye!\r\n";

// Enter as CR LF or CR NUL whose second byte comes only once the next prompt
// is up: it must not be taken as an empty line there, so the caller sees
// the same dialogue.
const std::vector<CallStep> kEnterEndsLate = {
    {"Command<-[H],L,Q->?", "l" + kCr},
    {"Ships[100]>", "\n" "13\x7f" "2" + kCr},
    {"\"Expert mode\" <Y/[N]> ", std::string(1, '\0') + "y" + kCr},
    {"(40 char max)\r\n>", "\nStar Folk" + kCr},
    {"\"Star Folk\" <Y/[N]> ", std::string(1, '\0') + "yes" + kCr},
    {"Leave<-[Q]->?", "\n" + kCr},
    {" Saved. Goodbye!\r\n", ""},
};
struct Dialogue {
  const char* name;
  const std::vector<CallStep>& steps;
  const char* transcript;
  const char* empire_name;
};

const Dialogue kDialogues[] = {
    {"answers typed one by one", kTypedAnswers, kTypedTranscript, "Star Folk"},
    {"answers typed ahead", kTypedAhead, kTypedAheadTranscript, "Nova"},
    {"Enter ending in a later read", kEnterEndsLate, kTypedTranscript, "Star Folk"},
};

TEST(CallerDialogue, EveryFamilyCarriesTheExactDialogueAndTheAnswersAreSaved) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  for (const Dialogue& dialogue : kDialogues) {
    for (CallerFamily family : kEveryFamily) {
      SCOPED_TRACE(std::string(FamilyName(family)) + ", " + dialogue.name);
      CallerLine line(family);
      CallerGame game(line);
      DoorRun door(DialogueDoorPath(), game.dir.path, line);
      ASSERT_TRUE(line.DoorStarted()) << door.Wait().err;
      std::string seen = PlayCall(line, dialogue.steps);
      const ChildResult& result = door.Wait();
      seen += ReadQuiet(line.screen, 100);
      EXPECT_EQ(seen, dialogue.transcript) << door.LocalScreen();
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_FALSE(result.timed_out);
      EXPECT_EQ(game.SavedPlanet(1).Ships, 12);
      EXPECT_EQ(game.SavedEmpire(1).Name, dialogue.empire_name);
      EXPECT_TRUE(game.SavedEmpire(1).ExpertMode);
      EXPECT_EQ(door.LocalScreen().find("Abnormal"), std::string::npos) << door.LocalScreen();
    }
  }
}

}  // namespace
