// A caller who hangs up as a long listing starts: on pipes, a pty and a
// socket the player program notices within two seconds, whatever the
// listing, and the game's files hold what the caller did before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/callers/fake_clock.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kHangUpNoticed = std::chrono::seconds(2);

struct Listing {
  const char* what;
  std::vector<CallStep> steps;  // from the start of the call; the last waits for the listing's first line
};

// Joe's turn of expert mode off is in memory until the data bases are saved.
const std::vector<CallStep> kLogInThenExpertOff = {{"\"View Credits\" <Y/[N]> ", "\r"},
                                                   {"\"Review results\" <[Y]/N> ", "n\r"},
                                                   {"\"Review messages\" <[Y]/N> ", "n\r"},
                                                   {std::string(kMainPrompt), "x\r"}};

std::vector<CallStep> AfterExpertOff(const std::string& typed, const std::string& first_line) {
  std::vector<CallStep> steps = kLogInThenExpertOff;
  steps.push_back({"Main command<", typed});
  steps.push_back({first_line, ""});
  return steps;
}

const Listing kListings[] = {
    {"fleets", AfterExpertOff("f\r", " Your In Flight Ships, Joe's Realm\r\n")},
    {"planets", AfterExpertOff("p\r", "-- Your Planet Status, Joe's Realm\r\n")},
    {"brief planets", AfterExpertOff("b\r", "+-ID--Prod--Ships-+")},
    {"standings", AfterExpertOff("o;p\r", "Order list how")},
    {"results", {{"\"View Credits\" <Y/[N]> ", "\r"}, {"\"Review results\" <[Y]/N> ", "y\r"}, {"Results, Today's Date: 5", ""}}},
    {"messages",
     {{"\"View Credits\" <Y/[N]> ", "\r"},
      {"\"Review results\" <[Y]/N> ", "n\r"},
      {"\"Review messages\" <[Y]/N> ", "y\r"},
      {"Messages, Today's ", ""}}},
};

// Joe with enough fleets, results and messages for listings of many pages.
void FillTheGame(GameplayGame& game) {
  for (int k = 0; k < 120; ++k) {
    OrderRecord order;
    order.Sequence = static_cast<int16_t>(k + 1);
    order.FleetOwner = 1;
    order.From = "AA";
    order.To = "AB";
    order.FleetShips = 1;
    order.DaysLeft = 2;
    order.TravelDays = 3;
    game.orders.push_back(order);
    ResultRecord result;
    result.Attacker = 1;
    result.Defender = 2;
    result.Planet = "AH";
    result.ArrivingShips = 5;
    result.Outcome = kDefenceHeld;
    result.DefendingShips = 30;
    result.ShipsAfter = 25;
    result.Day = 4;
    game.results.push_back(result);
  }
}

void WriteMessages(const GameplayGame& game) {
  std::vector<MessageRecord> lines;
  for (int k = 0; k < 60; ++k) {
    MessageRecord line;
    line.Sender = 2;
    line.Receiver = 1;
    line.Day = 4;
    line.FirstLine = true;
    line.LastLine = true;
    line.Text = "Message " + std::to_string(k + 1) + " from Rita";
    lines.push_back(line);
  }
  WriteRecords(game.dir.PathOf("korvam.dat"), lines);
}

// How the caller goes: the line closed, or (as a BBS that keeps the line
// open) SIGHUP with nothing read any more.
enum class HangUpKind { LineClosed, SighupReaderStopped };

bool DoorEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

bool DoorEndsWithin(const DoorRun& door, int timeout_ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < until) {
    if (DoorEnded(door.child.pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void HangUpAtTheFirstLine(CallerFamily family, const Listing& listing, HangUpKind kind) {
  SCOPED_TRACE(std::string(FamilyName(family)) + ", " + listing.what +
               (kind == HangUpKind::LineClosed ? ", line closed" : ", SIGHUP"));
  CallerLine line(family);
  line.door_leads_session = family == CallerFamily::StdioPty;
  GameplayGame game;
  FillTheGame(game);
  game.Write(line.comm_port, line.comm_routines);
  WriteMessages(game);
  DoorRun door(ProgramPath("gameplay"), game.dir.path, line);
  ASSERT_TRUE(line.DoorStarted());
  const std::string seen = PlayCall(line, listing.steps);
  ASSERT_NE(seen.find(listing.steps.back().after), std::string::npos) << seen << door.LocalScreen();

  const Clock::time_point hung_up = Clock::now();
  if (kind == HangUpKind::LineClosed) {
    line.HangUp();
  } else {
    kill(door.child.pid, SIGHUP);
  }
  const ChildResult& result = door.Wait(20000);
  const auto took = Clock::now() - hung_up;
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_LT(took, kHangUpNoticed) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  EXPECT_NE(door.LocalScreen().find("Data saved after Abnormal Exit! "), std::string::npos) << door.LocalScreen();
  const std::vector<EmpireRecord> empires = game.SavedEmpires();
  ASSERT_FALSE(empires.empty());
  // The log-in is done when the main menu's listings start; expert mode off
  // was the caller's doing before them.
  if (listing.steps.size() > 4) {
    EXPECT_EQ(empires[0].LastDayOn, 5);
    EXPECT_FALSE(empires[0].ExpertMode);
  }
}

class ListingHangUp : public ::testing::TestWithParam<CallerFamily> {};

INSTANTIATE_TEST_SUITE_P(OnPipesAPtyAndASocket, ListingHangUp,
                         ::testing::Values(CallerFamily::StdioPipes, CallerFamily::StdioPty,
                                           CallerFamily::SocketPassed));

TEST_P(ListingHangUp, AtTheFirstLineOfEachListingTheCallEndsSaved) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  for (const Listing& listing : kListings) {
    for (HangUpKind kind : {HangUpKind::LineClosed, HangUpKind::SighupReaderStopped}) {
      HangUpAtTheFirstLine(GetParam(), listing, kind);
    }
  }
}

// A BBS that stops reading and never hangs up: once the caller's side has
// taken nothing for the idle limit, the call ends as a hang-up does, here in
// the middle of a continuous fleet list on a pipe cut to one page.
class StalledReader : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!clock_.Usable()) GTEST_SKIP() << clock_.why_not;
  }
  ScratchDirectory clock_dir_;
  FakeClock clock_{clock_dir_};
};

TEST_F(StalledReader, OutputTakenByNobodyForTheIdleLimitEndsTheCallSaved) {
  CallerLine line(CallerFamily::StdioPipes);
  line.options.insert(line.options.end(), {"--idle-minutes", "1"});
  ASSERT_GE(fcntl(line.door_stdout, F_SETPIPE_SZ, 4096), 0);
  GameplayGame game;
  FillTheGame(game);
  FillTheGame(game);
  FillTheGame(game);
  game.Write(line.comm_port, line.comm_routines);
  clock_.Set("12:00:00");
  DoorRun door(ProgramPath("gameplay"), game.dir.path, line, clock_.DoorEnvironment());
  ASSERT_TRUE(line.DoorStarted());
  std::vector<CallStep> steps = AfterExpertOff("f\r", "Text... More, End, or Continuous <-C,E,[M]->?");
  steps.back().typed = "c\r";
  steps.push_back({"|", ""});  // the list goes on; from here nothing is read
  const std::string seen = PlayCall(line, steps);
  ASSERT_NE(seen.find("Text... More"), std::string::npos) << seen;
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // time to fill the pipe
  ASSERT_FALSE(DoorEnded(door.child.pid)) << "the door waits for room";
  clock_.Set("12:00:59");
  EXPECT_FALSE(DoorEndsWithin(door, 1500)) << "not yet";
  clock_.Set("12:01:30");
  EXPECT_TRUE(DoorEndsWithin(door, 3000));
  EXPECT_EQ(door.Wait().exit_code, 0);
  EXPECT_NE(door.LocalScreen().find("Data saved after Abnormal Exit! "), std::string::npos) << door.LocalScreen();
  EXPECT_FALSE(game.SavedEmpires()[0].ExpertMode);
}

}  // namespace
