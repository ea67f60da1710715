// The call's time limit with the door's clock faked from outside: a call is
// refused when fewer than three minutes are left to it, warned in each of its
// last three minutes, and ended when its time is up, with the data bases
// saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/callers/fake_clock.h"
#include "tests/harness/fd_io.h"

namespace {

const char kOpening[] =
    "\r\n"
    " Caller dialogue for Joe Caller\r\n"
    " \r\n"
    "Command<-[H],L,Q->?";
const char kThreeMinutes[] = "\r\n   Warning...... You have less than 3 Minutes left!\r\n>";
const char kRefused[] = " Sorry, not enough time left for a call.\r\n";

class CallTime : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!clock_.Usable()) GTEST_SKIP() << clock_.why_not;
  }
  ScratchDirectory clock_dir_;
  FakeClock clock_{clock_dir_};
};

TEST_F(CallTime, ACallNeedsThreeMinutesByTheAllowanceAndBeforeMidnight) {
  struct Case {
    const char* time_of_day;
    int seconds_left;
    bool allowed;
  } cases[] = {
      {"12:00:00", 121, true},  // rounded up to 3 minutes
      {"12:00:00", 120, false},
      {"23:54:00", 32400, true},  // 6 minutes to midnight: 3 for the call
      {"23:55:00", 32400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.time_of_day) + ", " + std::to_string(c.seconds_left) + " seconds left");
    CallerLine line(CallerFamily::SocketPassed);
    CallerGame game(line, c.seconds_left);
    std::string planets_before = ReadFileText(game.dir.PathOf("korvap.dat"));
    clock_.Set(c.time_of_day);
    DoorRun door(DialogueDoorPath(), game.dir.path, line, clock_.DoorEnvironment());
    ASSERT_TRUE(line.DoorStarted());
    if (c.allowed) {
      // Both calls get exactly three minutes, so the first line read warns.
      std::string expected = std::string(kOpening) + kThreeMinutes;
      EXPECT_EQ(ReadUntil(line.screen, expected), expected) << door.LocalScreen();
      line.HangUp();
    } else {
      EXPECT_EQ(ReadUntil(line.screen, "never sent"), kRefused) << "then the end of the connection";
    }
    EXPECT_EQ(door.Wait().exit_code, 0);
    if (!c.allowed) {
      EXPECT_EQ(ReadFileText(game.dir.PathOf("korvap.dat")), planets_before) << "nothing saved";
    }
  }
}

TEST_F(CallTime, WarningsInTheLastThreeMinutesThenTheCallEndsSaved) {
  CallerLine line(CallerFamily::SocketPassed);
  CallerGame game(line, 180);  // from 12:00:00 the deadline is 12:03
  clock_.Set("12:00:00");
  DoorRun door(DialogueDoorPath(), game.dir.path, line, clock_.DoorEnvironment());
  ASSERT_TRUE(line.DoorStarted());
  // The clock moves on a minute while the caller answers each prompt; the
  // next line read tells him how long he has, and at the deadline the
  // waiting question ends the call.
  CallScreen call{line};
  struct Exchange {
    const char* prompt;
    const char* minute_after;  // the clock when the answer comes
    const char* answer;
  } exchanges[] = {
      {"Command<-[H],L,Q->?", "12:01:00", "L\r"},
      {"Ships[100]>", "12:02:00", "12\r"},
      {"\"Expert mode\" <Y/[N]> ", "12:03:00", "y\r"},
  };
  for (const Exchange& exchange : exchanges) {
    ASSERT_TRUE(call.WaitFor(exchange.prompt)) << call.seen;
    ASSERT_TRUE(call.WaitFor(">")) << call.seen;  // after the warning
    clock_.Set(exchange.minute_after);
    call.Type(exchange.answer);
  }
  call.WaitFor("   .... GoodBye!\r\n");
  const ChildResult& result = door.Wait();
  call.seen += ReadQuiet(line.screen, 100);
  EXPECT_EQ(call.seen,
            std::string(kOpening) + kThreeMinutes +
                "L\r\r\n"
                " Command L\r\n"
                "Ships[100]>"
                "\r\n   Urgent....... You have less than 2 Minutes left!\r\n>"
                "12\r\r\n"
                "\"Expert mode\" <Y/[N]> "
                "\r\n   Emergency.... You have less than 1 Minute left!\r\n>"
                // Time is up while the question waits: the answer typed
                // after it is not taken.
                "\r\n   *** You ignored the warnings, Time Expired! ***\r\n"
                "   .... GoodBye!\r\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(door.LocalScreen().find("Data saved after Abnormal Exit! "), std::string::npos);
  EXPECT_EQ(game.SavedPlanet(1).Ships, 12);
  EXPECT_FALSE(game.SavedEmpire(1).ExpertMode);
}

}  // namespace
