// The caller's channel carries the call and nothing else, and all of it: no
// local line reaches a caller whose terminal is the door's standard error as
// well, and a caller's connection that the BBS closes the moment the program
// ends has received the program's last line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/harness/fd_io.h"
#include "tests/harness/program_runner.h"
#include "tests/harness/scratch_files.h"

namespace {

const std::vector<CallStep> kAnswers = {
    {"Command<-[H],L,Q->?", "l\r"},
    {"Ships[100]>", "12\r"},
    {"\"Expert mode\" <Y/[N]> ", "y\r"},
    {"(40 char max)\r\n>", "Star Folk\r"},
    {"\"Star Folk\" <Y/[N]> ", "y\r"},
    {"Leave<-[Q]->?", "\r"},
};
const char kWholeCall[] =
    "\r\n"
    " Caller dialogue for Joe Caller\r\n"
    " \r\n"
    "Command<-[H],L,Q->?l\r\r\n"
    " Command L\r\n"
    "Ships[100]>12\r\r\n"
    "\"Expert mode\" <Y/[N]> y\r\r\n"
    "Please input the name of your new Empire. (40 char max)\r\n"
    ">Star Folk\r\r\n"
    "\"Star Folk\" <Y/[N]> y\r\r\n"
    " Stored: Star Folk, 12 ships, expert on\r\n"
    " \r\n"
    "Leave<-[Q]->?\r\r\n"
    " Saved. Goodbye!\r\n";

// On a cooked pty or on pipes, standard error the same. With snooping on
// (the game's default) every line has a local copy, and
// the parameter and driver reports come first: none reaches the caller. A
// local log named on the command line gets them.
TEST(CallersChannel, NoLocalLineReachesACallerWhoseTerminalIsAlsoStandardError) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  for (auto [family, with_log] : {std::pair{CallerFamily::StdioPty, false}, std::pair{CallerFamily::StdioPty, true},
                                   std::pair{CallerFamily::StdioPipes, false}}) {
    SCOPED_TRACE(std::string(FamilyName(family)) + (with_log ? ", with --local-log" : ", without a local log"));
    CallerLine line(family);
    line.door_stderr_is_stdout = true;
    CallerGame game(line);
    const std::string log = game.dir.PathOf("local.log");
    if (with_log) line.options = {"--local-log", log};
    DoorRun door(DialogueDoorPath(), game.dir.path, line);
    ASSERT_TRUE(line.DoorStarted());
    std::string seen = PlayCall(line, kAnswers);
    seen += ReadUntil(line.screen, "never sent");  // to the end of the call
    EXPECT_EQ(door.Wait().exit_code, 0);
    EXPECT_EQ(seen, kWholeCall);
    if (with_log) {
      std::string local = ReadFileText(log);
      EXPECT_NE(local.find(" Fossil Open: No Flow Control in use"), std::string::npos) << local;
      EXPECT_NE(local.find(" Saved. Goodbye!"), std::string::npos) << local;
    }
  }
}

// The caller reads the program's output more slowly than it comes (a small
// receive buffer), so at the end much of it still waits in the program's
// send queue; and he types on. Input that reaches a closed TCP connection
// (or one closed with input unread) resets it, and what was still queued is
// thrown away, unless the program waits for the other end to take it.
TEST(CallersChannel, TheLastLineArrivesThoughTheConnectionIsClosedAtTheEnd) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  CallerLine line(CallerFamily::TcpConnect);
  line.LimitReceiveBuffer(2048);
  CallerGame game(line);
  DoorRun door(DialogueDoorPath(), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  std::string answers = "l\r";
  for (int i = 0; i < 60; ++i) answers += std::string(150, 'x') + "\r";  // each one shown back and refused
  answers += "12\ry\rStar Folk\ry\rq\r";
  WriteAll(line.keyboard, answers);
  std::string seen;
  std::thread slow_reader([&] {
    char buffer[256];
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ssize_t n = read(line.screen, buffer, sizeof buffer);
      if (n <= 0) return;  // the end, or a reset
      const size_t before = seen.size();
      seen.append(buffer, static_cast<size_t>(n));
      if (before / 2048 != seen.size() / 2048) WriteAll(line.keyboard, "x");  // typing on
    }
  });
  EXPECT_EQ(door.Wait(20000).exit_code, 0);
  slow_reader.join();
  EXPECT_GT(seen.size(), 10000u);
  EXPECT_TRUE(seen.ends_with(" Stored: Star Folk, 12 ships, expert on\r\n \r\nLeave<-[Q]->?q\r\r\n Saved. Goodbye!\r\n"))
      << seen.size() << " bytes, the last: " << seen.substr(seen.size() > 200 ? seen.size() - 200 : 0);
}

// What the caller types during dailyexec is for the session that follows:
// the carrier checks read none of it.
TEST(CallersChannel, TheCallersTypingIsLeftForTheNextProgram) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  CallerLine line(CallerFamily::SocketPassed);
  CallerGame game(line);
  const int next_program = dup(line.door_keeps.at(0));  // as the BBS keeps the socket
  WriteAll(line.keyboard, "L;12;y\r");
  DoorRun door(ProgramPath("dailyexec"), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  const std::string not_first = "\r\n You are NOT the first person on today, no need to run exec...\r\n\r\n";
  EXPECT_EQ(ReadUntil(line.screen, not_first), not_first);
  EXPECT_EQ(door.Wait().exit_code, 0);
  EXPECT_EQ(ReadQuiet(next_program), "L;12;y\r");
  close(next_program);
}

// The BBS writes the caller's name in the PC character set; a caller told
// to get UTF-8 sees it so, and the rest of the call unchanged.
TEST(CallersChannel, AUtf8CallerGetsUtf8) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  CallerLine line(CallerFamily::SocketPassed);
  line.options.push_back("--utf8");
  CallerGame game(line);
  WriteFixture(game.dir.PathOf("user.inf"), "J\x94rg M\x81ller\r\n38400\r\n1\r\n3600\r\n");
  DoorRun door(DialogueDoorPath(), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  const std::string opening = "\r\n Caller dialogue for Jörg Müller\r\n \r\nCommand<-[H],L,Q->?";
  EXPECT_EQ(ReadUntil(line.screen, opening), opening);
  line.HangUp();
  EXPECT_EQ(door.Wait().exit_code, 0);
}

}  // namespace
