// The inactivity limit with the door's clock faked from outside: a caller
// who types nothing is warned a minute before the limit, a key starts the
// time again, and at the limit the call ends with the data bases saved.
#include <gtest/gtest.h>

#include <string>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/callers/fake_clock.h"
#include "tests/harness/fd_io.h"

namespace {

class IdleLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!clock_.Usable()) GTEST_SKIP() << clock_.why_not;
  }
  ScratchDirectory clock_dir_;
  FakeClock clock_{clock_dir_};
};

TEST_F(IdleLimit, AWarningAMinuteBeforeThenTheCallEndsSaved) {
  for (const char* limit : {"", "3"}) {  // the default of ten minutes, and a setting
    SCOPED_TRACE(*limit ? std::string("--idle-minutes ") + limit : "the default");
    const int minutes = *limit ? 3 : 10;
    auto at = [](int minute, int second = 0) {
      char text[16];
      std::snprintf(text, sizeof text, "12:%02d:%02d", minute, second);
      return std::string(text);
    };
    CallerLine line(CallerFamily::SocketPassed);
    if (*limit) line.options.insert(line.options.end(), {"--idle-minutes", limit});
    CallerGame game(line);
    clock_.Set(at(0));
    DoorRun door(DialogueDoorPath(), game.dir.path, line, clock_.DoorEnvironment());
    ASSERT_TRUE(line.DoorStarted());
    CallScreen call{line};
    ASSERT_TRUE(call.WaitFor("Command<-[H],L,Q->?")) << call.seen;
    call.Type("l\r");
    ASSERT_TRUE(call.WaitFor("Ships[100]>")) << call.seen;
    call.Type("1");  // half an answer, then nothing
    ASSERT_TRUE(call.WaitFor("1"));
    clock_.Set(at(minutes - 1));
    // The question again, with the half answer.
    const std::string warning =
        "\r\n   Are you still there? Without a key the call ends in 1 minute.\r\nShips[100]>1";
    ASSERT_TRUE(call.WaitFor(warning)) << call.seen;
    clock_.Set(at(minutes - 1, 30));
    call.Type("2\r");  // the rest of the answer: the time starts again
    ASSERT_TRUE(call.WaitFor("\"Expert mode\" <Y/[N]> ")) << call.seen;
    clock_.Set(at(2 * minutes - 2, 29));
    ASSERT_FALSE(call.WaitFor("Are you still there?", 1500)) << "not yet a minute before";
    clock_.Set(at(2 * minutes - 2, 30));
    ASSERT_TRUE(call.WaitFor("Are you still there?")) << call.seen;
    clock_.Set(at(2 * minutes - 1, 29));
    ASSERT_FALSE(call.WaitFor("GoodBye", 1500)) << "not yet at the limit";
    clock_.Set(at(2 * minutes - 1, 30));
    const std::string end = "\r\n   No input for " + std::to_string(minutes) +
                            " minutes, the call is ended.\r\n   .... GoodBye!\r\n";
    ASSERT_TRUE(call.WaitFor(end)) << call.seen;
    EXPECT_EQ(door.Wait().exit_code, 0);
    EXPECT_NE(door.LocalScreen().find("Data saved after Abnormal Exit! "), std::string::npos);
    EXPECT_EQ(game.SavedPlanet(1).Ships, 12);
  }
}

// With a limit of one minute the warning comes halfway and says so.
TEST_F(IdleLimit, AOneMinuteLimitWarnsWithTheSecondsLeft) {
  CallerLine line(CallerFamily::SocketPassed);
  line.options.insert(line.options.end(), {"--idle-minutes", "1"});
  CallerGame game(line);
  clock_.Set("12:00:00");
  DoorRun door(DialogueDoorPath(), game.dir.path, line, clock_.DoorEnvironment());
  ASSERT_TRUE(line.DoorStarted());
  CallScreen call{line};
  ASSERT_TRUE(call.WaitFor("Command<-[H],L,Q->?")) << call.seen;
  clock_.Set("12:00:30");
  ASSERT_TRUE(call.WaitFor("\r\n   Are you still there? Without a key the call ends in 30 seconds.\r\n"
                           "Command<-[H],L,Q->?"))
      << call.seen;
  clock_.Set("12:00:59");
  ASSERT_FALSE(call.WaitFor("GoodBye", 1500)) << "not yet at the limit";
  clock_.Set("12:01:00");
  ASSERT_TRUE(call.WaitFor("\r\n   No input for 1 minute, the call is ended.\r\n   .... GoodBye!\r\n")) << call.seen;
  EXPECT_EQ(door.Wait().exit_code, 0);
}

TEST_F(IdleLimit, NoneWithZero) {
  CallerLine line(CallerFamily::SocketPassed);
  line.options.insert(line.options.end(), {"--idle-minutes", "0"});
  CallerGame game(line);
  clock_.Set("12:00:00");
  DoorRun door(DialogueDoorPath(), game.dir.path, line, clock_.DoorEnvironment());
  ASSERT_TRUE(line.DoorStarted());
  CallScreen call{line};
  ASSERT_TRUE(call.WaitFor("Command<-[H],L,Q->?")) << call.seen;
  clock_.Set("12:55:00");
  EXPECT_FALSE(call.WaitFor("\r\n", 2500)) << call.seen;
  line.HangUp();
  EXPECT_EQ(door.Wait().exit_code, 0);
}

}  // namespace
