// The inactivity limit with the door's clock faked from outside: a caller
// who types nothing is warned a minute before the limit, a key starts the
// time again, and at the limit the call ends with the data bases saved.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/callers/fake_clock.h"
#include "tests/harness/fd_io.h"

namespace {

// A call of the dialogue door.
struct IdleCall {
  CallerLine line{CallerFamily::SocketPassed};
  std::optional<CallerGame> game;
  std::optional<DoorRun> door;
  CallScreen call{line};
};

class IdleLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!clock_.Usable()) GTEST_SKIP() << clock_.why_not;
  }
  // The call begun at noon with --idle-minutes `limit` (none: the default),
  // at the door's first prompt.
  void BeginAtNoon(IdleCall& idle, const char* limit) {
    CallerLine& line = idle.line;
    if (*limit) line.options.insert(line.options.end(), {"--idle-minutes", limit});
    idle.game.emplace(line);
    clock_.Set("12:00:00");
    idle.door.emplace(DialogueDoorPath(), idle.game->dir.path, line, clock_.DoorEnvironment());
    ASSERT_TRUE(line.DoorStarted());
    ASSERT_TRUE(idle.call.WaitFor("Command<-[H],L,Q->?")) << idle.call.seen;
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
    IdleCall idle;
    ASSERT_NO_FATAL_FAILURE(BeginAtNoon(idle, limit));
    CallScreen& call = idle.call;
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
    EXPECT_EQ(idle.door->Wait().exit_code, 0);
    EXPECT_NE(idle.door->LocalScreen().find("Data saved after Abnormal Exit! "), std::string::npos);
    EXPECT_EQ(idle.game->SavedPlanet(1).Ships, 12);
  }
}

// With a limit of one minute the warning comes halfway and says so.
TEST_F(IdleLimit, AOneMinuteLimitWarnsWithTheSecondsLeft) {
  IdleCall idle;
  ASSERT_NO_FATAL_FAILURE(BeginAtNoon(idle, "1"));
  CallScreen& call = idle.call;
  clock_.Set("12:00:30");
  ASSERT_TRUE(call.WaitFor("\r\n   Are you still there? Without a key the call ends in 30 seconds.\r\n"
                           "Command<-[H],L,Q->?"))
      << call.seen;
  clock_.Set("12:00:59");
  ASSERT_FALSE(call.WaitFor("GoodBye", 1500)) << "not yet at the limit";
  clock_.Set("12:01:00");
  ASSERT_TRUE(call.WaitFor("\r\n   No input for 1 minute, the call is ended.\r\n   .... GoodBye!\r\n")) << call.seen;
  EXPECT_EQ(idle.door->Wait().exit_code, 0);
}

TEST_F(IdleLimit, NoneWithZero) {
  IdleCall idle;
  ASSERT_NO_FATAL_FAILURE(BeginAtNoon(idle, "0"));
  CallScreen& call = idle.call;
  clock_.Set("12:55:00");
  EXPECT_FALSE(call.WaitFor("\r\n", 2500)) << call.seen;
  idle.line.HangUp();
  EXPECT_EQ(idle.door->Wait().exit_code, 0);
}

}  // namespace
