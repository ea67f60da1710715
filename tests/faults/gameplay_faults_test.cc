// gameplay killed (SIGKILL) at every system call that changes a file, in
// turn, during a known player's call that launches a fleet and quits: once
// the next program has taken the game directory (and finished a change the
// killed call had committed), the ships on the planets and in flight are
// those of before the call, the player's total agrees with them, and the
// fleet is in flight once or not at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/callers/caller_line.h"
#include "tests/faults/fault_injection.h"
#include "tests/harness/fd_io.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

ProgramRun PlayLaunch(const GameplayGame& game, const Environment& fault) {
  RunRequest request;
  request.steps = KnownPlayerCall({{"Main command", "l;aa;ab;25\r"}});
  request.environment = fault;
  request.timeout_seconds = 20;
  return RunProgram(ProgramPath("gameplay"), game.dir.path, request);
}

struct Ships {
  long on_planets = 0;
  long in_flight = 0;
  long joe_total = 0;    // his empire's ShipsAvailable
  long joe_flying = 0;   // in his fleets
  size_t fleets = 0;
};

Ships CountShips(const GameplayGame& game) {
  Ships ships;
  for (const PlanetRecord& planet : game.SavedPlanets()) ships.on_planets += planet.Ships;
  for (const OrderRecord& order : game.SavedOrders()) {
    ships.in_flight += order.FleetShips;
    if (order.FleetOwner == 1) ships.joe_flying += order.FleetShips;
  }
  ships.fleets = game.SavedOrders().size();
  ships.joe_total = game.SavedEmpires()[0].ShipsAvailable;
  return ships;
}

TEST(GameplayFaults, KilledAtEverySystemCallOfALaunchNoShipAppearsTwiceOrVanishes) {
  GameplayGame game;
  game.Write();
  const DirectoryFiles before = FilesOf(game.dir);
  const Ships start = CountShips(game);

  // An undisturbed call, to count the calls.
  const long calls = CountFaultCalls(game.dir.path, [&](const Environment& counting) {
    EXPECT_EQ(PlayLaunch(game, counting).exit_code, 0);
  });
  ASSERT_GT(calls, 0);
  EXPECT_EQ(CountShips(game).fleets, 1u);

  int launched = 0;
  for (long at = 1; at <= calls; ++at) {
    SCOPED_TRACE("killed at call " + std::to_string(at));
    RestoreFiles(game.dir, before);
    ProgramRun killed = PlayLaunch(game, Fault("kill", at));
    EXPECT_EQ(killed.exit_code, 128 + SIGKILL);
    // The next program to hold the game completes what was committed.
    ProgramRun next = RunProgram(ProgramPath("dailyexec"), game.dir.path);
    ASSERT_EQ(next.exit_code, 0) << next.out << next.err;
    const Ships now = CountShips(game);
    EXPECT_EQ(now.on_planets + now.in_flight, start.on_planets + start.in_flight);
    EXPECT_EQ(now.joe_total + now.joe_flying, start.joe_total);
    EXPECT_LE(now.fleets, 1u);
    EXPECT_FALSE(PathExists(game.dir.PathOf("korvane.jnl")));
    launched += now.fleets == 1 ? 1 : 0;
  }
  std::printf("[faults] gameplay: %ld counted calls, the launch kept in %d of the killed calls\n",
              calls, launched);
}

// The disk fills up as a caller on a socket answers the last question of a
// launch: he is told, as the last thing before the line drops, that the call
// ends because of a problem on the BBS and that the launch was not kept; and
// it was not. (The launch is recorded on the game as it is before its lines
// are shown, so the report follows the quantity; the log-in has recorded the
// day he was last on, as the start of every call does, so that a game day
// run meanwhile does not count him away.)
TEST(GameplayFaults, DiskFullAtALaunchTellsTheCallerHisLaunchWasNotKept) {
  CallerLine line(CallerFamily::SocketPassed);
  GameplayGame game;
  game.Write(line.comm_port, line.comm_routines);
  const DirectoryFiles before = FilesOf(game.dir);
  ScratchDirectory control;
  const std::string disk_full = control.PathOf("disk full");
  Environment fault = Fault("enospc", 0);
  fault.emplace_back("KORVANE_FAULT_WHEN_FILE", disk_full);
  DoorRun door(ProgramPath("gameplay"), game.dir.path, line, fault);
  ASSERT_TRUE(line.DoorStarted());
  CallScreen screen(line);
  for (const auto& [prompt, answer] : std::vector<std::pair<std::string, std::string>>{
           {"\"View Credits\" <Y/[N]> ", "\r"},
           {"\"Review results\" <[Y]/N> ", "n\r"},
           {"\"Review messages\" <[Y]/N> ", "n\r"},
           {kMainPrompt, "l\r"},
           {"Launch From?[AA]>", "aa\r"},
           {"Launch To  ?[AA]>", "ab\r"},
           {"Qty,0 aborts[1]>", ""}}) {
    ASSERT_TRUE(screen.WaitFor(prompt)) << screen.seen;
    screen.Type(answer);
  }
  WriteFixture(disk_full, "");
  screen.Type("25\r");
  std::string seen = screen.seen + ReadUntil(line.screen, "never sent", 5000);
  const ChildResult& result = door.Wait();
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_TRUE(seen.ends_with("Qty,0 aborts[1]>25\r\r\n\r\n"
                             "The call ends here because of a problem on the BBS;"
                             " your last action was not kept.\r\n"))
      << seen;
  EXPECT_EQ(seen.find("launching"), std::string::npos) << seen;
  // The game as it was but for the day last on, once the next program has
  // taken it; the local screen (a file too, on the full disk) and the lock
  // file aside.
  RunRequest nightly;
  nightly.arguments = {"--nightly"};
  EXPECT_EQ(RunProgram(ProgramPath("dailyexec"), game.dir.path, nightly).exit_code, 3);
  std::vector<EmpireRecord> empires = game.empires;
  empires[0].LastDayOn = 5;
  WriteRecords(control.PathOf("korvae.dat"), empires);
  DirectoryFiles now = FilesOf(game.dir);
  DirectoryFiles wanted = before;
  wanted["korvae.dat"] = ReadFileText(control.PathOf("korvae.dat"));
  for (const char* aside : {"korvane.lck", "local-screen.txt"}) {
    now.erase(aside);
    wanted.erase(aside);
  }
  EXPECT_EQ(now, wanted);
}

}  // namespace
