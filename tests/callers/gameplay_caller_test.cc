// gameplay with a remote caller on a socket pair: a whole call, the call
// refused for lack of time, and the ends that save both data bases (hang-up,
// time expiry), and a caller who finds the game busy on another node.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/callers/fake_clock.h"
#include "tests/harness/fd_io.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

std::string Gameplay() { return ProgramPath("gameplay"); }

// Each step pairs the text to wait for with the keys then typed. A bare return takes the bracketed
// default, which is N for the credits; the other two questions default to Y, so they need an
// explicit n.
const std::vector<CallStep> kLogIn = {{"\"View Credits\" <Y/[N]> ", "\r"},
                                      {"\"Review results\" <[Y]/N> ", "n\r"},
                                      {"\"Review messages\" <[Y]/N> ", "n\r"}};

// Joe's call on a socket pair or on pipes, past the log-in's questions.
class GameplayCaller : public ::testing::TestWithParam<CallerFamily> {
 protected:
  void SetUp() override {
    // The door runs on the real clock in these tests, and the game refuses callers shortly before
    // midnight, as the 23:55 case below shows. A skip in SetUp also keeps the test body from
    // running.
    if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
    // The game files carry the line's port and routines, so they must be on disk before the door
    // starts. That is why door is an optional, filled in here rather than built with the other
    // members.
    game.Write(line.comm_port, line.comm_routines);
    door.emplace(Gameplay(), game.dir.path, line);
    ASSERT_TRUE(line.DoorStarted());
  }
  // Plays the log-in, then the steps; what the caller saw.
  std::string Play(const std::vector<CallStep>& after_log_in) {
    // A copy, because kLogIn is shared by several tests and must stay as it is.
    std::vector<CallStep> steps = kLogIn;
    steps.insert(steps.end(), after_log_in.begin(), after_log_in.end());
    return PlayCall(line, steps);
  }
  // Members are destroyed in reverse order, so the door goes before the game directory and the
  // line it was started with.
  CallerLine line{GetParam()};
  GameplayGame game;
  std::optional<DoorRun> door;
};

INSTANTIATE_TEST_SUITE_P(OnASocketAndOnPipes, GameplayCaller,
                         ::testing::Values(CallerFamily::SocketPassed, CallerFamily::StdioPipes));

TEST_P(GameplayCaller, AKnownPlayerLaunchesAndQuits) {
  std::vector<CallStep> steps;
  // One line answers four prompts: the command, then From, To and Qty. The expected screen below
  // shows each stacked answer echoed at its own prompt.
  steps.push_back({std::string(kMainPrompt), "l;aa;ab;25\r"});
  // The arrival line is part of the awaited text so that q answers the prompt after the launch,
  // not the one already seen.
  steps.push_back({"They will arrive in 1 Day.\r\n \r\n" + std::string(kMainPrompt), "q\r"});
  steps.push_back({"\"I Really want to Quit\" <Y/[N]> ", "y\r"});
  std::string seen = Play(steps);
  // The awaited text does not occur, so this gathers whatever follows the last step, here the
  // farewell.
  seen += ReadUntil(line.screen, "never sent", 3000);
  EXPECT_EQ(door->Wait().exit_code, 0);
  const std::string from_launch = std::string(kMainPrompt) + "l;aa;ab;25";
  // Without this stop a missing launch would pass npos to substr below, which throws instead of
  // showing the screen.
  ASSERT_NE(seen.find(from_launch), std::string::npos) << seen;
  EXPECT_EQ(seen.substr(seen.find(from_launch)), std::string(kMainPrompt) +
                                                     "l;aa;ab;25\r\r\n"
                                                     "\r\n"
                                                     "Launch From?[AA]>aa\r\n"
                                                     "Launch To  ?[AA]>ab\r\n"
                                                     "Qty,0 aborts[1]>25\r\n"
                                                     "launching 25 ships from AA to AB\r\n"
                                                     "They will arrive in 1 Day.\r\n"
                                                     " \r\n" +
                                                     kMainPrompt +
                                                     "q\r\r\n"
                                                     "\"I Really want to Quit\" <Y/[N]> y\r\r\n"
                                                     "Thank you for playing Korvane\r\n"
                                                     "\r\n"
                                                     "Returning to Test BBS system\r\n");
  EXPECT_EQ(game.SavedOrders().size(), 1u);
  EXPECT_EQ(game.SavedPlanets()[0].Ships, 35);
  EXPECT_EQ(game.SavedEmpires()[0].ShipsAvailable, 42);
}

TEST_P(GameplayCaller, AHangUpAtAPromptSavesBothDataBases) {
  // Expert mode off, in memory only.
  std::string seen = Play({{std::string(kMainPrompt), "x\r"}, {"Main command<", ""}});
  // The menu shows that the door has handled the x before the line drops. Otherwise the saved flag
  // would say nothing about saving in-memory changes.
  ASSERT_NE(seen.find("  < Korvane Main Menu >"), std::string::npos) << seen;
  line.HangUp();
  EXPECT_EQ(door->Wait().exit_code, 0);
  EXPECT_NE(door->LocalScreen().find("Data saved after Abnormal Exit! "), std::string::npos)
      << door->LocalScreen();
  const EmpireRecord joe = game.SavedEmpires()[0];
  // The x changed this flag in memory, so finding it off on disk proves that the abnormal exit
  // wrote the record.
  EXPECT_FALSE(joe.ExpertMode);
  EXPECT_EQ(joe.LastDayOn, 5);
  EXPECT_EQ(game.SavedPlanets().size(), 10u);
}

TEST(GameplayBusy, ACallerWhoFindsTheGameBusyIsToldAtOnceAndChangesNothing) {
  CallerLine line(CallerFamily::SocketPassed);
  GameplayGame game;
  game.Write(line.comm_port, line.comm_routines);
  // The test plays the other node by holding the lock itself. O_CLOEXEC keeps the descriptor out
  // of the door: a flock lasts until every copy of its descriptor is closed, so an inherited one
  // could outlive the close below.
  const int lock = open(game.dir.PathOf("korvane.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  // Taken after the lock file is created, so that file is in both snapshots and does not count as
  // a change.
  const DirectoryFiles before = FilesOf(game.dir);
  DoorRun door(Gameplay(), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  const std::string waiting = "\r\n Another node is using this game: please wait...\r\n";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadUntil(line.screen, waiting, 3000), waiting);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "told at once";
  // The lock is still held, so the door gives up by itself. The exact comparison also shows that
  // no log-in question was sent.
  EXPECT_EQ(ReadUntil(line.screen, "never sent", 10000),
            "\r\n This game is in use on another node right now.\r\n Please try again in a few "
            "minutes.\r\n\r\n");
  EXPECT_EQ(door.Wait().exit_code, 0);
  close(lock);
  DirectoryFiles after = FilesOf(game.dir);
  // The record of the local screen comes from running the door and is no game file, so it is left
  // out of the comparison.
  after.erase("local-screen.txt");
  EXPECT_EQ(after, before);
}

class GameplayCallTime : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!clock_.Usable()) GTEST_SKIP() << clock_.why_not;
  }
  // Must stay declared before clock_, whose constructor puts its time file in this directory.
  ScratchDirectory clock_dir_;
  FakeClock clock_{clock_dir_};
};

TEST_F(GameplayCallTime, ACallerWithTooLittleTimeIsRefusedWithNothingSaved) {
  // Each case trips one limit alone. At noon midnight is far off, but 120 seconds are too few; at
  // 23:55 the caller has 32400 seconds, nine hours, but midnight is 5 minutes away, the number the
  // message gives.
  struct Case {
    const char* time_of_day;
    int seconds_left;
    std::string lines;
  } cases[] = {
      {"12:00:00", 120, "   You are almost out of time on the BBS...\r\n"},
      {"23:55:00", 32400,
       "   We will be running the order processing EXEC\r\n"
       "   in 5 Minutes... try after Midnight!\r\n"
       "   If you were unable to get today's orders in, We apologise.\r\n"
       "   Try calling a bit earlier in the day next time, OK?\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time_of_day);
    CallerLine line(CallerFamily::SocketPassed);
    GameplayGame game;
    game.Write(line.comm_port, line.comm_routines, "Joe Caller", c.seconds_left);
    const DirectoryFiles before = FilesOf(game.dir);
    // Set before the door starts, since the file still holds the constructor's 12:34:56 or the
    // previous case's time.
    clock_.Set(c.time_of_day);
    DoorRun door(Gameplay(), game.dir.path, line, clock_.DoorEnvironment());
    ASSERT_TRUE(line.DoorStarted());
    EXPECT_EQ(ReadUntil(line.screen, "never sent"),
              " Sorry, you do not have enough time to play:\r\n" + c.lines +
                  "   Perhaps Another Time?... Thanx for trying!\r\n"
                  "\r\n"
                  "Returning to Test BBS system\r\n");
    EXPECT_EQ(door.Wait().exit_code, 0);
    DirectoryFiles after = FilesOf(game.dir);
    after.erase("local-screen.txt");
    EXPECT_EQ(after, before);
  }
}

TEST_F(GameplayCallTime, WhenTheTimeRunsOutBothDataBasesAreSaved) {
  CallerLine line(CallerFamily::SocketPassed);
  // The clock jumps ten minutes while the caller sits at a prompt: no
  // inactivity limit may end the call first.
  line.options.insert(line.options.end(), {"--idle-minutes", "0"});
  GameplayGame game;
  // 600 seconds from 12:00:00 run out at 12:10:00, exactly where the clock is moved later.
  game.Write(line.comm_port, line.comm_routines, "Joe Caller", 600);
  clock_.Set("12:00:00");
  DoorRun door(Gameplay(), game.dir.path, line, clock_.DoorEnvironment());
  ASSERT_TRUE(line.DoorStarted());
  std::vector<CallStep> steps = kLogIn;
  steps.push_back({std::string(kMainPrompt), "x\r"});
  steps.push_back({"Main command<", ""});
  std::string seen = PlayCall(line, steps);
  ASSERT_NE(seen.find("  < Korvane Main Menu >"), std::string::npos) << seen;
  // The clock moves before the key is typed; the other way round the s could be taken as a command
  // with time still left.
  clock_.Set("12:10:00");
  CallScreen call{line};
  call.Type("s\r");
  EXPECT_TRUE(
      call.WaitFor("   *** You ignored the warnings, Time Expired! ***\r\n   .... GoodBye!\r\n"))
      << call.seen;
  EXPECT_EQ(door.Wait().exit_code, 0);
  EXPECT_NE(door.LocalScreen().find("Data saved after Abnormal Exit! "), std::string::npos);
  EXPECT_FALSE(game.SavedEmpires()[0].ExpertMode);
  EXPECT_EQ(game.SavedEmpires()[0].LastDayOn, 5);
}

// The time runs out while the caller sits at a prompt and types nothing:
// the call ends within a few seconds as a time-out does.
TEST_F(GameplayCallTime, TimeRunningOutWhileAPromptWaitsEndsTheCallSaved) {
  CallerLine line(CallerFamily::SocketPassed);
  // The default inactivity limit is ten minutes, as long as the clock's jump here, so left on it
  // could end the call with its own message.
  line.options.insert(line.options.end(), {"--idle-minutes", "0"});
  GameplayGame game;
  game.Write(line.comm_port, line.comm_routines, "Joe Caller", 600);
  clock_.Set("12:00:00");
  DoorRun door(Gameplay(), game.dir.path, line, clock_.DoorEnvironment());
  ASSERT_TRUE(line.DoorStarted());
  std::vector<CallStep> steps = kLogIn;
  steps.push_back({std::string(kMainPrompt), "x\r"});
  steps.push_back({"Main command<", ""});
  std::string seen = PlayCall(line, steps);
  ASSERT_NE(seen.find("  < Korvane Main Menu >"), std::string::npos) << seen;
  clock_.Set("12:10:00");
  // Real time, since only the door gets the faked clock's environment. It measures how soon a
  // waiting door notices the expiry.
  const auto expired = std::chrono::steady_clock::now();
  CallScreen call{line};
  // The leading line break moves the message off the prompt still waiting for an answer. The wait
  // outlasts the four-second bound below, so a slightly late ending fails on its time rather than
  // on missing text.
  EXPECT_TRUE(call.WaitFor("\r\n   *** You ignored the warnings, Time Expired! ***\r\n   .... GoodBye!\r\n", 5000))
      << call.seen;
  EXPECT_LT(std::chrono::steady_clock::now() - expired, std::chrono::seconds(4));
  EXPECT_EQ(door.Wait().exit_code, 0);
  EXPECT_NE(door.LocalScreen().find("Data saved after Abnormal Exit! "), std::string::npos);
  EXPECT_FALSE(game.SavedEmpires()[0].ExpertMode);
  EXPECT_EQ(game.SavedEmpires()[0].LastDayOn, 5);
}

}  // namespace
