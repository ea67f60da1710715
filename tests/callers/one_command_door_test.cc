// The one-command door: the day's maintenance runs in the session's own
// process, on the raw terminal it keeps, so answers the caller types ahead
// while the day is processed all reach the session, each echoed once.
#include <gtest/gtest.h>

#include <string>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/harness/fd_io.h"
#include "tests/programs/game_fixture.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

TEST(OneCommandDoor, AnswersTypedAheadDuringADueDayReachTheSession) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  CallerLine line(CallerFamily::StdioPty);
  line.door_stderr_is_stdout = true;
  line.options = {"--maintenance-first"};
  CallerGame game(line);
  WriteGameDay(game.dir, 1, DateFromToday(-1));
  for (const char* empty : {"korvao.dat", "korvar.dat", "korvam.dat"}) WriteFixture(game.dir.PathOf(empty), "");
  DoorRun door(DialogueDoorPath(), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  CallScreen call{line};
  ASSERT_TRUE(call.WaitFor(" You are the first player on today")) << call.seen;
  call.Type("L;12;y\rStar Folk\ry\rq\r");  // every answer, while the day is processed
  ASSERT_TRUE(call.WaitFor(" Saved. Goodbye!\r\n")) << call.seen << door.LocalScreen();
  EXPECT_EQ(door.Wait().exit_code, 0);
  call.seen += ReadQuiet(line.screen, 100);
  const std::string session = call.seen.substr(call.seen.find(" Thank you for your patience"));
  EXPECT_EQ(session,
            " Thank you for your patience... Good Luck, and Enjoy!\r\n"
            "\r\n"
            "\r\n"
            " Caller dialogue for Joe Caller\r\n"
            " \r\n"
            "Command<-[H],L,Q->?L;12;y\r\r\n"
            " Command L\r\n"
            "Ships[100]>12\r\n"
            "\"Expert mode\" <Y/[N]> y\r\n"
            "Please input the name of your new Empire. (40 char max)\r\n"
            ">Star Folk\r\r\n"
            "\"Star Folk\" <Y/[N]> y\r\r\n"
            " Stored: Star Folk, 12 ships, expert on\r\n"
            " \r\n"
            "Leave<-[Q]->?q\r\r\n"
            " Saved. Goodbye!\r\n");
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvadat.txt")), "2\r\n" + DateFromToday(0) + "\r\n");
  EXPECT_EQ(game.SavedEmpire(1).Name, "Star Folk");
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The player program itself, on a cooked pty that is its standard error too,
// as a BBS gives it: the whole call, from the first caller's maintenance to
// the farewell, with every answer typed while the day is processed.
TEST(OneCommandDoor, GameplayRunsTheDueDayThenTheSessionWithTheAnswersTypedAhead) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  CallerLine line(CallerFamily::StdioPty);
  line.door_stderr_is_stdout = true;
  line.options = {"--maintenance-first"};
  GameplayGame game;
  game.Write(line.comm_port, line.comm_routines);
  WriteGameDay(game.dir, 5, DateFromToday(-1));
  DoorRun door(ProgramPath("gameplay"), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  CallScreen call{line};
  ASSERT_TRUE(call.WaitFor(" You are the first player on today")) << call.seen;
  call.Type("\rn\rn\rl;aa;ab;25\rq\ry\r");
  ASSERT_TRUE(call.WaitFor("Returning to Test BBS system\r\n")) << call.seen;
  EXPECT_EQ(door.Wait().exit_code, 0);
  call.seen += ReadQuiet(line.screen, 100);
  const std::string& seen = call.seen;
  for (const std::string& piece : {
           std::string(" Thank you for your patience... Good Luck, and Enjoy!\r\n"),
           std::string("\"Review results\" <[Y]/N> n\r\r\n"),
           std::string("\"Review messages\" <[Y]/N> n\r\r\n"),
           std::string(kMainPrompt) + "l;aa;ab;25\r\r\n",
           std::string("launching 25 ships from AA to AB\r\n"),
           std::string("\"I Really want to Quit\" <Y/[N]> y\r\r\n"),
           std::string("Thank you for playing Korvane\r\n"),
       }) {
    EXPECT_EQ(Count(seen, piece), 1u) << piece << "\n in \n" << seen;
  }
  EXPECT_EQ(Count(seen, "l;aa;ab;25"), 1u) << "echoed once";
  EXPECT_EQ(Count(seen, "Fossil"), 0u) << "no local line";
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvadat.txt")), "6\r\n" + DateFromToday(0) + "\r\n");
  EXPECT_EQ(game.SavedOrders().size(), 1u);
  EXPECT_EQ(game.SavedEmpires()[0].LastDayOn, 6);
}

}  // namespace
