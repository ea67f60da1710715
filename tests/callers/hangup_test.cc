// A caller who hangs up at a prompt: the door notices at once, saves the
// data bases with every answer given so far and ends with exit code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/harness/scratch_files.h"
#include "tests/programs/game_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A generous bound: the door wakes at the hang-up itself.
constexpr auto kPromptEnd = std::chrono::seconds(2);

struct SavedAnswers {
  int ships;
  bool expert;
  const char* name;
};

struct HangUpPoint {
  const char* prompt;
  std::vector<CallStep> steps;  // the last one waits for the prompt
  SavedAnswers saved;
};

const std::vector<HangUpPoint> kPrompts = {
    {"command", {{"Command<-[H],L,Q->?", ""}}, {kStartingShips, false, kStartingName}},
    {"number", {{"Command<-[H],L,Q->?", "L\r"}, {"Ships[100]>", ""}}, {kStartingShips, false, kStartingName}},
    {"yes/no", {{"Command<-[H],L,Q->?", "L;12\r"}, {"<Y/[N]> ", ""}}, {12, false, kStartingName}},
    {"name", {{"Command<-[H],L,Q->?", "L;12;y\r"}, {"(40 char max)\r\n>", ""}}, {12, true, kStartingName}},
    // The name changes only once confirmed.
    {"name confirmation",
     {{"Command<-[H],L,Q->?", "L;12;y\r"}, {"(40 char max)\r\n>", "Star Folk\r"}, {"\"Star Folk\" <Y/[N]> ", ""}},
     {12, true, kStartingName}},
    {"last command",
     {{"Command<-[H],L,Q->?", "L;12;y\r"}, {"(40 char max)\r\n>", "Star Folk\r"}, {"\"Star Folk\" <Y/[N]> ", "y\r"},
      {"Leave<-[Q]->?", ""}},
     {12, true, "Star Folk"}},
};

// Plays the steps, hangs up at the last prompt and checks how the door ended.
void HangUpAt(CallerFamily family, const HangUpPoint& point) {
  SCOPED_TRACE(std::string(FamilyName(family)) + ", at the " + point.prompt + " prompt");
  CallerLine line(family);
  CallerGame game(line);
  DoorRun door(DialogueDoorPath(), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted()) << door.Wait().err;
  std::string seen = PlayCall(line, point.steps);
  ASSERT_NE(seen.find(point.steps.back().after), std::string::npos) << seen << door.LocalScreen();

  Clock::time_point hung_up = Clock::now();
  line.HangUp();
  const ChildResult& result = door.Wait(10000);
  auto took = Clock::now() - hung_up;

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_LT(took, kPromptEnd) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  std::string local = door.LocalScreen();
  EXPECT_NE(local.find("lost carrier...\r\n"), std::string::npos) << local;
  EXPECT_NE(local.find("Data saved after Abnormal Exit! \r\n"), std::string::npos) << local;
  EXPECT_EQ(game.SavedPlanet(1).Ships, point.saved.ships);
  EXPECT_EQ(game.SavedEmpire(1).ExpertMode, point.saved.expert);
  EXPECT_EQ(game.SavedEmpire(1).Name, point.saved.name);
}

TEST(CallerHangUp, AtEveryPromptTheAnswersSoFarAreSaved) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  for (const HangUpPoint& point : kPrompts) HangUpAt(CallerFamily::SocketPassed, point);
}

TEST(CallerHangUp, EveryFamilyNoticesAHangUpAtAPrompt) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  for (CallerFamily family : kEveryFamily) HangUpAt(family, kPrompts[3]);
}

// A BBS that sees its caller drop may signal the door instead of closing the
// line: the door ends as for a hang-up.
TEST(CallerHangUp, SighupOrSigtermFromTheBbsEndsTheCallSaved) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  for (int signal_number : {SIGHUP, SIGTERM}) {
    for (CallerFamily family : {CallerFamily::StdioPipes, CallerFamily::SocketPassed}) {
      SCOPED_TRACE(std::string(FamilyName(family)) + ", signal " + std::to_string(signal_number));
      CallerLine line(family);
      CallerGame game(line);
      DoorRun door(DialogueDoorPath(), game.dir.path, line);
      ASSERT_TRUE(line.DoorStarted());
      ASSERT_NE(PlayCall(line, kPrompts[3].steps).find("(40 char max)\r\n>"), std::string::npos);
      Clock::time_point signalled = Clock::now();
      kill(door.child.pid, signal_number);
      const ChildResult& result = door.Wait(10000);
      EXPECT_LT(Clock::now() - signalled, kPromptEnd);
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_NE(door.LocalScreen().find("Data saved after Abnormal Exit! "), std::string::npos) << door.LocalScreen();
      EXPECT_EQ(game.SavedPlanet(1).Ships, 12);
      EXPECT_TRUE(game.SavedEmpire(1).ExpertMode);
    }
  }
}

// A caller already gone when the door is told that another node holds the
// game: it ends without saving, since it has loaded nothing to save.
TEST(CallerHangUp, ACallerGoneWhileTheGameIsBusyLeavesTheDataBasesAlone) {
  CallerLine line(CallerFamily::SocketPassed);
  CallerGame game(line);
  const int lock = open(game.dir.PathOf("korvane.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const std::string empires = ReadFileText(game.dir.PathOf("korvae.dat"));
  const std::string planets = ReadFileText(game.dir.PathOf("korvap.dat"));
  DoorRun door(DialogueDoorPath(), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  line.HangUp();
  EXPECT_EQ(door.Wait(20000).exit_code, 0);
  close(lock);
  EXPECT_EQ(door.LocalScreen().find("Data saved after Abnormal Exit!"), std::string::npos) << door.LocalScreen();
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvae.dat")), empires);
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvap.dat")), planets);
}

// The abnormal exit of a caller who hangs up before the data bases are
// loaded (here while another node holds the game) writes none of them. A ^Z
// behind the last record, which any save drops, shows a rewrite of equal
// records too.
TEST(CallerHangUp, AHangUpBeforeTheLoadsLeavesEveryGameFileByteForByte) {
  CallerLine line(CallerFamily::StdioPipes);
  CallerGame game(line);
  for (const char* name : {"korvae.dat", "korvap.dat"}) {
    WriteFixture(game.dir.PathOf(name), ReadFileText(game.dir.PathOf(name)) + "\x1a");
  }
  const int lock = open(game.dir.PathOf("korvane.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const DirectoryFiles before = FilesOf(game.dir);
  DoorRun door(DialogueDoorPath(), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  line.HangUp();
  EXPECT_EQ(door.Wait(20000).exit_code, 0);
  close(lock);
  const std::string local = door.LocalScreen();
  EXPECT_NE(local.find("Lost carrier..."), std::string::npos) << local;
  EXPECT_EQ(local.find("Data saved"), std::string::npos) << local;
  EXPECT_EQ(FilesOf(game.dir), before);
}

}  // namespace
