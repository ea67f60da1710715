// gameplay end to end with programs nobody here wrote: socat answers the
// caller as the BBS and hands his socket to the door, Debian's telnet is the
// caller. He launches, then drops the line in the middle of a prompt.
#include <gtest/gtest.h>

#include <string>

#include "tests/programs/gameplay_fixture.h"
#include "tests/serial/bbs_call.h"

namespace {

TEST(GameplayEndToEnd, ACallerLaunchesThenHangsUpAtAPromptAndTheFilesShowTheLaunchOnce) {
  GameplayGame game;
  game.Write("1", "Modem");
  // The door runs in the game directory, as a BBS's door script starts it,
  // the sysop's screen in a file.
  Call call("SYSTEM:cd " + game.dir.path + " && exec " + ProgramPath("gameplay") +
            " --socket-fd 3 </dev/null >local-screen.txt 2>&1,fdin=3,fdout=3");
  // telnet sends each line when Enter is typed, as CR LF.
  std::string screen = ReadUntil(call.screen, "\"View Credits\" <Y/[N]> ");
  WriteAll(call.keyboard, "\n");
  screen += ReadUntil(call.screen, "\"Review results\" <[Y]/N> ");
  WriteAll(call.keyboard, "n\n");
  screen += ReadUntil(call.screen, "\"Review messages\" <[Y]/N> ");
  WriteAll(call.keyboard, "n\n");
  screen += ReadUntil(call.screen, kMainPrompt);
  WriteAll(call.keyboard, "l;aa;ab;25\n");
  const std::string launched = "launching 25 ships from AA to AB";
  screen += ReadUntil(call.screen, launched);
  if (screen.find(kMainPrompt, screen.find(launched)) == std::string::npos) {
    screen += ReadUntil(call.screen, kMainPrompt);
  }
  ASSERT_NE(screen.find(launched), std::string::npos) << screen;
  ASSERT_NE(screen.find("They will arrive in 1 Day."), std::string::npos) << screen;

  auto [telnet, socat] = call.End(true);  // the caller goes at "Main command"
  EXPECT_FALSE(socat.timed_out);
  const std::string local = ReadFileText(game.dir.PathOf("local-screen.txt"));
  EXPECT_NE(local.find("lost carrier..."), std::string::npos) << local;
  EXPECT_NE(local.find("Data saved after Abnormal Exit! "), std::string::npos) << local;
  const std::vector<OrderRecord> orders = game.SavedOrders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].From, "AA");
  EXPECT_EQ(orders[0].To, "AB");
  EXPECT_EQ(orders[0].FleetShips, 25);
  EXPECT_EQ(game.SavedPlanets()[0].Ships, 35);
  EXPECT_EQ(game.SavedEmpires()[0].ShipsAvailable, 42);
  EXPECT_EQ(game.SavedEmpires()[0].LastDayOn, 5);
}

}  // namespace
