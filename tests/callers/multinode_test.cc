// Callers on several nodes of one game at once, each on a socket pair of his
// own: what one node changes between another's question and its answer
// (a game day, a join, a message) is met by the answer on the game as it is
// then, and no call writes back records read before another's change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/harness/fd_io.h"
#include "tests/harness/spawned_program.h"
#include "tests/messages/message_records.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

constexpr const char* kDayLine = " A new game day has begun: this is day 6.\r\n";

// One node's call: the player program on a line of its own, for the caller
// whose user-information file is `user_info` in the game directory.
struct Node {
  CallerLine line{CallerFamily::SocketPassed};
  std::optional<DoorRun> door;
  std::unique_ptr<CallScreen> screen;

  Node(const GameplayGame& game, const std::string& user, const std::string& user_info) {
    game.WriteUserInfo(user);
    std::rename(game.dir.PathOf("user.inf").c_str(), game.dir.PathOf(user_info).c_str());
    line.options.insert(line.options.begin(), {"--user-info", user_info});
    line.door_stdout = open("/dev/null", O_WRONLY | O_CLOEXEC);
    door.emplace(ProgramPath("gameplay"), game.dir.path, line, Environment{{"KORVANE_SEED", "5"}});
    started = line.DoorStarted();
    screen = std::make_unique<CallScreen>(line);
  }
  ~Node() { close(line.door_stdout); }

  // Waits for the text, then types; false when the text never came.
  bool Answer(const std::string& after, const std::string& typed) {
    if (!screen->WaitFor(after)) return false;
    screen->Type(typed);
    return true;
  }
  bool KnownPlayerLogIn() {
    return Answer("\"View Credits\" <Y/[N]> ", "\r") && Answer("\"Review results\" <[Y]/N> ", "n\r") &&
           Answer("\"Review messages\" <[Y]/N> ", "n\r");
  }
  // At the main prompt, seen already.
  bool Quit() {
    screen->Type("q\r");
    return Answer("\"I Really want to Quit\" <Y/[N]> ", "y\r") &&
           screen->WaitFor("Returning to Test BBS system") && door->Wait().exit_code == 0;
  }
  // What the caller saw after the last text waited for.
  std::string Rest() const { return screen->seen.substr(screen->from); }

  bool started = false;
};

// The day's maintenance as the BBS's nightly event runs it.
void RunNightlyDay(const GameplayGame& game) {
  RunRequest request;
  request.arguments = {"--nightly"};
  const ProgramRun run = RunProgram(ProgramPath("dailyexec"), game.dir.path, request);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
}

// Joe's game with its day due, and Rita's fleet of `ships` arriving at AA
// tonight.
void WriteDueGameWithRitaAttackingAa(GameplayGame& game, int16_t ships) {
  OrderRecord fleet;
  fleet.FleetOwner = 2;
  fleet.From = "AH";
  fleet.To = "AA";
  fleet.FleetShips = ships;
  fleet.DaysLeft = fleet.TravelDays = 1;
  game.orders = {fleet};
  CallerLine probe(CallerFamily::SocketPassed);
  game.Write(probe.comm_port, probe.comm_routines);
  WriteGameDay(game.dir, 5, DateFromToday(-1));
}

class MultiNode : public ::testing::Test {
 protected:
  void SetUp() override {
    if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  }
  GameplayGame game;
};

TEST_F(MultiNode, ALaunchFromAPlanetTheGameDayTookMeanwhileIsRefused) {
  WriteDueGameWithRitaAttackingAa(game, 500);
  Node joe(game, "Joe Caller", "joe.inf");
  ASSERT_TRUE(joe.started);
  ASSERT_TRUE(joe.KnownPlayerLogIn());
  ASSERT_TRUE(joe.Answer(kMainPrompt, "l;aa;ab\r"));
  ASSERT_TRUE(joe.screen->WaitFor("Qty,0 aborts[1]>"));
  RunNightlyDay(game);  // Rita takes AA while Joe decides
  ASSERT_EQ(game.SavedPlanets()[0].Owner, 2);
  joe.screen->Type("25\r");
  ASSERT_TRUE(joe.screen->WaitFor(kMainPrompt)) << joe.screen->seen;
  EXPECT_EQ(joe.screen->seen.substr(joe.screen->seen.find("Qty,0 aborts[1]>")),
            std::string("Qty,0 aborts[1]>25\r\r\n\r\n"
                        "That input was not one of your planets, please try again!\r\n\r\n") +
                kDayLine + " \r\n" + kMainPrompt);
  ASSERT_TRUE(joe.Quit());
  for (const OrderRecord& order : game.SavedOrders()) EXPECT_NE(order.FleetOwner, 1);
  EXPECT_EQ(game.SavedPlanets()[0].Owner, 2);
}

TEST_F(MultiNode, ALaunchOfMoreShipsThanThePlanetHoldsNowIsAskedAgain) {
  WriteDueGameWithRitaAttackingAa(game, 10);  // the defence holds, with fewer ships
  Node joe(game, "Joe Caller", "joe.inf");
  ASSERT_TRUE(joe.started);
  ASSERT_TRUE(joe.KnownPlayerLogIn());
  ASSERT_TRUE(joe.Answer(kMainPrompt, "l;aa;ab\r"));
  ASSERT_TRUE(joe.screen->WaitFor("Qty,0 aborts[1]>"));
  RunNightlyDay(game);
  const int16_t left = game.SavedPlanets()[0].Ships;
  ASSERT_EQ(game.SavedPlanets()[0].Owner, 1);
  ASSERT_LT(left, 60);
  joe.screen->Type("60\r");
  ASSERT_TRUE(joe.Answer("Qty,0 aborts[1]>", std::to_string(left) + "\r"));
  ASSERT_TRUE(joe.screen->WaitFor(kMainPrompt));
  EXPECT_EQ(joe.screen->seen.substr(joe.screen->seen.find("Qty,0 aborts[1]>60")),
            "Qty,0 aborts[1]>60\r\r\n\r\n"
            "Sorry, AA only has " + std::to_string(left) + " ships.\r\n\r\n"
            "Qty,0 aborts[1]>" + std::to_string(left) + "\r\r\n"
            "launching " + std::to_string(left) + " ships from AA to AB\r\n"
            "They will arrive in 1 Day.\r\n" + kDayLine + " \r\n" + kMainPrompt);
  ASSERT_TRUE(joe.Quit());
  ASSERT_EQ(game.SavedOrders().size(), 1u);
  EXPECT_EQ(game.SavedOrders()[0].FleetShips, left);
  EXPECT_EQ(game.SavedPlanets()[0].Ships, 0);
}

// Joe took AC from nobody last night and is asked for its name; while he
// types it, tonight's game day gives AC to Rita. The name does not land on
// her planet.
TEST_F(MultiNode, APlanetLostWhileItsNameIsTypedKeepsItsOwnersName) {
  ResultRecord taken;
  taken.Attacker = 1;
  taken.Planet = "AC";
  taken.ArrivingShips = 5;
  taken.DefendingShips = 3;
  taken.ShipsAfter = 2;
  taken.Outcome = 0;
  taken.Day = 5;
  game.results = {taken};
  game.Own(3, 1, 2, "");
  game.Recount();
  OrderRecord fleet;
  fleet.FleetOwner = 2;
  fleet.From = "AH";
  fleet.To = "AC";
  fleet.FleetShips = 200;
  fleet.DaysLeft = fleet.TravelDays = 1;
  game.orders = {fleet};
  CallerLine probe(CallerFamily::SocketPassed);
  game.Write(probe.comm_port, probe.comm_routines);
  WriteGameDay(game.dir, 5, DateFromToday(-1));
  const std::string unnamed = game.SavedPlanets()[2].Name;

  Node joe(game, "Joe Caller", "joe.inf");
  ASSERT_TRUE(joe.started);
  ASSERT_TRUE(joe.Answer("\"View Credits\" <Y/[N]> ", "\r"));
  ASSERT_TRUE(joe.Answer("\"Review results\" <[Y]/N> ", "\r"));
  ASSERT_TRUE(joe.screen->WaitFor("Please input the name of your new Planet. (40 char max)\r\n>"));
  RunNightlyDay(game);
  ASSERT_EQ(game.SavedPlanets()[2].Owner, 2);
  joe.screen->Type("Joeland\r");
  ASSERT_TRUE(joe.Answer("\"Joeland\" <Y/[N]> ", "y\r"));
  ASSERT_TRUE(joe.Answer("\"Delete Results?\" <Y/[N]> ", "\r"));
  ASSERT_TRUE(joe.Answer("\"Review messages\" <[Y]/N> ", "n\r"));
  ASSERT_TRUE(joe.screen->WaitFor(kMainPrompt));
  ASSERT_TRUE(joe.Quit());
  const PlanetRecord ac = game.SavedPlanets()[2];
  EXPECT_EQ(ac.Owner, 2);
  EXPECT_EQ(ac.Name, unnamed);
  EXPECT_TRUE(ac.Unnamed);
}

// The newcomer's way from the preview to his empire's name, typed and
// confirmed up to the question that commits it.
bool JoinUpToTheName(Node& node, const std::string& name) {
  return node.Answer("Preview menu command", "p\r") && node.Answer("\"Enter as new player\" <Y or N> ", "y\r") &&
         node.Answer("Press any key to continue...", "\r") &&
         node.Answer("Please input the name of your new Empire. (40 char max)\r\n>", name + "\r") &&
         node.screen->WaitFor("\"" + name + "\" <Y/[N]> ");
}

// Two newcomers join at the same moment with the same name: the first to
// confirm has it; the second is told and takes another; they get different
// slots and home planets. The second hangs up at his home planet's name: his
// join holds, on today's day (no absence counted), and he names the planet
// at his next call.
TEST_F(MultiNode, TwoNewcomersJoiningAtOnceGetTheirOwnSlotsNamesAndHomes) {
  CallerLine probe(CallerFamily::SocketPassed);
  game.Write(probe.comm_port, probe.comm_routines);
  Node nina(game, "Nina New", "nina.inf");
  Node ned(game, "Ned New", "ned.inf");
  ASSERT_TRUE(nina.started && ned.started);
  ASSERT_TRUE(JoinUpToTheName(nina, "Nova"));
  ASSERT_TRUE(JoinUpToTheName(ned, "Nova"));
  nina.screen->Type("y\r");
  ASSERT_TRUE(nina.screen->WaitFor("Please input the name of your new Home Planet. (40 char max)\r\n>"));
  ned.screen->Type("y\r");
  ASSERT_TRUE(ned.screen->WaitFor("Sorry, that name is in use already... try again\r\n"));
  ASSERT_TRUE(ned.Answer("Please input the name of your new Empire. (40 char max)\r\n>", "Nova Two\r"));
  ASSERT_TRUE(ned.Answer("\"Nova Two\" <Y/[N]> ", "y\r"));
  ASSERT_TRUE(ned.screen->WaitFor("Please input the name of your new Home Planet. (40 char max)\r\n>"));
  ned.line.HangUp();
  EXPECT_EQ(ned.door->Wait().exit_code, 0);
  nina.screen->Type("Nina Home\r");
  ASSERT_TRUE(nina.Answer("\"Nina Home\" <Y/[N]> ", "y\r"));
  ASSERT_TRUE(nina.screen->WaitFor(kMainPrompt));
  ASSERT_TRUE(nina.Quit());

  const std::vector<EmpireRecord> empires = game.SavedEmpires();
  EXPECT_EQ(empires[2].Name, "Nova");
  EXPECT_EQ(empires[2].PlayerName, "Nina New");
  EXPECT_EQ(empires[3].Name, "Nova Two");
  EXPECT_EQ(empires[3].PlayerName, "Ned New");
  EXPECT_EQ(empires[3].LastDayOn, 5);
  EXPECT_EQ(empires[3].DayJoined, 5);
  int nina_home = 0, ned_home = 0;
  const std::vector<PlanetRecord> planets = game.SavedPlanets();
  for (int p = 1; p <= 10; ++p) {
    if (planets[p - 1].Owner == 3) nina_home = p;
    if (planets[p - 1].Owner == 4) ned_home = p;
  }
  ASSERT_NE(nina_home, 0);
  ASSERT_NE(ned_home, 0);
  EXPECT_NE(nina_home, ned_home);
  EXPECT_EQ(planets[nina_home - 1].Name, "Nina Home");
  EXPECT_FALSE(planets[nina_home - 1].Unnamed);
  EXPECT_TRUE(planets[ned_home - 1].Unnamed);
  EXPECT_EQ(planets[ned_home - 1].Ships, 100);

  // Two game days later his empire lives, unplagued.
  for (int day : {6, 7}) {
    WriteGameDay(game.dir, day - 1, DateFromToday(-1));
    RunNightlyDay(game);
  }
  EXPECT_FALSE(game.SavedEmpires()[3].Dead);
  EXPECT_FALSE(game.SavedPlanets()[ned_home - 1].Plagued);

  Node again(game, "Ned New", "ned.inf");
  ASSERT_TRUE(again.started);
  ASSERT_TRUE(again.Answer("\"View Credits\" <Y/[N]> ", "\r"));
  const std::string id = PlanetIdOf(ned_home);
  ASSERT_TRUE(again.screen->WaitFor(id + " is your home, and it has no name yet.\r\n"
                                         "Please input the name of your new Home Planet. (40 char max)\r\n>"));
  again.screen->Type("Ned's Rock\r");
  ASSERT_TRUE(again.Answer("\"Ned's Rock\" <Y/[N]> ", "y\r"));
  ASSERT_TRUE(again.Answer("\"Review results\" <[Y]/N> ", "n\r"));
  ASSERT_TRUE(again.Answer("\"Review messages\" <[Y]/N> ", "n\r"));
  ASSERT_TRUE(again.screen->WaitFor(kMainPrompt));
  ASSERT_TRUE(again.Quit());
  EXPECT_EQ(game.SavedPlanets()[ned_home - 1].Name, "Ned's Rock");
  EXPECT_FALSE(game.SavedPlanets()[ned_home - 1].Unnamed);
}

// The planet list's line of a planet, as the P command shows it.
std::string PlanetLine(const PlanetRecord& planet) {
  auto width = [](int n, size_t w) {
    const std::string text = std::to_string(n);
    return std::string(w > text.size() ? w - text.size() : 0, ' ') + text;
  };
  return std::string(planet.Plagued ? "* " : "  ") + planet.Id + width(planet.Production, 10) +
         width(planet.Ships, 11) + "    " + planet.Name + "\r\n";
}

// Three players on three nodes when the nightly game day runs: each is told
// with the next command he gives, whose screen shows the day's planets, and none of
// their later saves writes back the planets or the totals as they were
// before the day.
TEST_F(MultiNode, TheGameDayDuringThreeCallsReachesEveryCallAndNoSaveUndoesIt) {
  EmpireRecord& cal = game.empires[2];
  cal.Name = "Cal's Cluster";
  cal.PlayerName = "Cal Third";
  cal.SlotFree = false;
  cal.LastDayOn = 4;
  cal.DayJoined = 1;
  cal.ExpertMode = true;
  game.Own(3, 3, 9, "Cal Home");
  game.Recount();
  CallerLine probe(CallerFamily::SocketPassed);
  game.Write(probe.comm_port, probe.comm_routines);
  WriteGameDay(game.dir, 5, DateFromToday(-1));
  const std::vector<std::string> users = {"Joe Caller", "Rita Rival", "Cal Third"};
  std::vector<std::unique_ptr<Node>> nodes;
  for (size_t n = 0; n < users.size(); ++n) {
    nodes.push_back(std::make_unique<Node>(game, users[n], "user" + std::to_string(n) + ".inf"));
    ASSERT_TRUE(nodes.back()->started);
    ASSERT_TRUE(nodes.back()->KnownPlayerLogIn());
    ASSERT_TRUE(nodes.back()->screen->WaitFor(kMainPrompt));
  }
  RunNightlyDay(game);
  const Bytes planets_of_the_day = ReadFileBytes(game.dir.PathOf("korvap.dat"));
  const Bytes empires_of_the_day = ReadFileBytes(game.dir.PathOf("korvae.dat"));
  const std::vector<PlanetRecord> planets = game.SavedPlanets();
  const int home_of[] = {1, 8, 3};  // AA, AH, AC
  for (size_t n = 0; n < nodes.size(); ++n) {
    SCOPED_TRACE(users[n]);
    Node& node = *nodes[n];
    node.screen->Type("p\r");
    ASSERT_TRUE(node.screen->WaitFor(kMainPrompt));
    const std::string listing = node.screen->seen.substr(node.screen->seen.rfind("p\r"));
    EXPECT_NE(listing.find(kDayLine), std::string::npos) << listing;
    EXPECT_NE(listing.find(PlanetLine(planets[home_of[n] - 1])), std::string::npos) << listing;
  }
  for (auto& node : nodes) ASSERT_TRUE(node->Quit());
  EXPECT_EQ(ReadFileBytes(game.dir.PathOf("korvap.dat")), planets_of_the_day);
  EXPECT_EQ(ReadFileBytes(game.dir.PathOf("korvae.dat")), empires_of_the_day);
}

// Joe reviews his messages while Rita, on another node, sends him one: the
// review's rebuild leaves out only the message he let go, Rita's stays, and
// Joe is told of it at his next prompt.
TEST_F(MultiNode, AReviewWhileAnotherNodeSendsKeepsTheMessageSentMeanwhile) {
  CallerLine probe(CallerFamily::SocketPassed);
  game.Write(probe.comm_port, probe.comm_routines);
  const auto let_go = MessageOf(2, 1, {"let me go"}, false, 5);
  const auto kept = MessageOf(2, 1, {"keep me"}, false, 5);
  WriteRecords(game.dir.PathOf("korvam.dat"), Concat({let_go, kept}));
  Node joe(game, "Joe Caller", "joe.inf");
  Node rita(game, "Rita Rival", "rita.inf");
  ASSERT_TRUE(joe.started && rita.started);
  ASSERT_TRUE(joe.Answer("\"View Credits\" <Y/[N]> ", "\r"));
  ASSERT_TRUE(joe.Answer("\"Review results\" <[Y]/N> ", "n\r"));
  ASSERT_TRUE(joe.Answer("\"Review messages\" <[Y]/N> ", "\r"));
  ASSERT_TRUE(joe.screen->WaitFor("let me go"));
  ASSERT_TRUE(joe.screen->WaitFor("\"Save Msg?\" <[Y]/N> "));

  ASSERT_TRUE(rita.KnownPlayerLogIn());
  ASSERT_TRUE(rita.Answer(kMainPrompt, "c\r"));
  ASSERT_TRUE(rita.Answer("Player ID?", "1\r"));
  ASSERT_TRUE(rita.Answer("  1-", "sent meanwhile\r"));
  ASSERT_TRUE(rita.Answer("  2-", "\r"));
  ASSERT_TRUE(rita.Answer("Msg Command", "s\r"));
  ASSERT_TRUE(rita.Answer("Ok To Send", "\r"));
  ASSERT_TRUE(rita.Answer("Msg Command", "q\r"));
  ASSERT_TRUE(rita.Answer("Save existing message for later", "n\r"));
  ASSERT_TRUE(rita.screen->WaitFor(kMainPrompt));
  ASSERT_TRUE(rita.Quit());

  joe.screen->Type("n\r");
  ASSERT_TRUE(joe.screen->WaitFor("keep me"));
  ASSERT_TRUE(joe.Answer("\"Save Msg?\" <[Y]/N> ", "\r"));
  ASSERT_TRUE(joe.screen->WaitFor(kMainPrompt));
  EXPECT_NE(joe.screen->seen.find(" You have a new message.\r\n"), std::string::npos)
      << joe.screen->seen;
  EXPECT_EQ(joe.screen->seen.find("sent meanwhile"), std::string::npos);
  ASSERT_TRUE(joe.Quit());

  const std::vector<MessageRecord> messages = ReadRecords<MessageRecord>(game.dir.PathOf("korvam.dat"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Text, "keep me");
  EXPECT_EQ(messages[1].Text, "sent meanwhile");
  EXPECT_EQ(messages[1].Sender, 2);
  EXPECT_EQ(messages[1].Receiver, 1);
}

// The sysop edits while Joe plays: his save writes what he changed (Rita's
// empire marked dead) onto the game as it is then, so Joe's launch of the
// meantime stays, ships and order.
TEST_F(MultiNode, ASysopsSaveWhileACallerLaunchesKeepsBoth) {
  game.Write();
  CallerLine sysop(CallerFamily::StdioPipes);
  DoorRun editor(ProgramPath("sysedit"), game.dir.path, sysop);
  ASSERT_TRUE(sysop.DoorStarted());
  CallScreen screen(sysop);
  auto answer = [&screen](const std::string& after, const std::string& typed) {
    if (!screen.WaitFor(after)) return false;
    screen.Type(typed);
    return true;
  };
  ASSERT_TRUE(answer("Edit Cmd<-A,E,[H],L,M,P,S,X->?", "e\r"));
  ASSERT_TRUE(answer("Empire Edit>", "2\r"));
  ASSERT_TRUE(answer("Empire Edit<-A,B,C,D,P,[Q],R,Z->?", "c\r"));
  ASSERT_TRUE(answer("Empire Edit<-A,B,C,D,P,[Q],R,Z->?", "q\r"));
  ASSERT_TRUE(screen.WaitFor("Edit Cmd<-A,E,[H],L,M,P,S,X->?"));

  const ProgramRun launch = game.Play(KnownPlayerCall({{"Main command", "l;aa;ab;25\r"}}));
  ASSERT_EQ(launch.exit_code, 0) << launch.out;
  ASSERT_EQ(game.SavedPlanets()[0].Ships, 35);

  screen.Type("s\r");
  ASSERT_TRUE(answer("End edit, save chgs", "y\r"));
  EXPECT_EQ(editor.Wait().exit_code, 0);
  EXPECT_TRUE(game.SavedEmpires()[1].Dead);
  EXPECT_EQ(game.SavedPlanets()[0].Ships, 35);
  EXPECT_EQ(game.SavedEmpires()[0].ShipsAvailable, 42);
  EXPECT_EQ(game.SavedOrders().size(), 1u);
}

// Joe deletes a message in his scan after Rita's review, on another node,
// let go of a message before it in the file: the deletion marks his message
// where it is now, and her message stays gone.
TEST_F(MultiNode, AScanDeletesTheMessageWhereAnotherNodesReviewMovedIt) {
  CallerLine probe(CallerFamily::SocketPassed);
  game.Write(probe.comm_port, probe.comm_routines);
  WriteRecords(game.dir.PathOf("korvam.dat"),
               Concat({MessageOf(1, 2, {"for rita"}, false, 5), MessageOf(2, 1, {"for joe"}, false, 5)}));
  Node joe(game, "Joe Caller", "joe.inf");
  Node rita(game, "Rita Rival", "rita.inf");
  ASSERT_TRUE(joe.started && rita.started);
  ASSERT_TRUE(joe.KnownPlayerLogIn());
  ASSERT_TRUE(joe.Answer(kMainPrompt, "c\r"));
  ASSERT_TRUE(joe.Answer("Player ID?", "2\r"));
  ASSERT_TRUE(joe.Answer("  1-", "draft\r"));
  ASSERT_TRUE(joe.Answer("  2-", "\r"));
  ASSERT_TRUE(joe.Answer("Msg Command", "p\r"));
  ASSERT_TRUE(joe.Answer("Process Command", "s\r"));
  ASSERT_TRUE(joe.screen->WaitFor("for joe"));
  ASSERT_TRUE(joe.Answer("Scan Command", "d\r"));
  ASSERT_TRUE(joe.screen->WaitFor("\"Delete this message?\" <Y/[N]> "));

  ASSERT_TRUE(rita.Answer("\"View Credits\" <Y/[N]> ", "\r"));
  ASSERT_TRUE(rita.Answer("\"Review results\" <[Y]/N> ", "n\r"));
  ASSERT_TRUE(rita.Answer("\"Review messages\" <[Y]/N> ", "\r"));
  ASSERT_TRUE(rita.screen->WaitFor("for rita"));
  ASSERT_TRUE(rita.Answer("\"Save Msg?\" <[Y]/N> ", "n\r"));
  ASSERT_TRUE(rita.screen->WaitFor(kMainPrompt));
  ASSERT_TRUE(rita.Quit());
  ASSERT_EQ(ReadRecords<MessageRecord>(game.dir.PathOf("korvam.dat")).size(), 1u);

  joe.screen->Type("y\r");
  ASSERT_TRUE(joe.Answer("Process Command", "q\r"));
  ASSERT_TRUE(joe.Answer("Msg Command", "q\r"));
  ASSERT_TRUE(joe.Answer("Save existing message for later", "n\r"));
  ASSERT_TRUE(joe.screen->WaitFor(kMainPrompt));
  ASSERT_TRUE(joe.Quit());
  const std::vector<MessageRecord> messages = ReadRecords<MessageRecord>(game.dir.PathOf("korvam.dat"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text, "for joe");
  EXPECT_TRUE(messages[0].Deleted);
}

// Callers arriving together on a due day, each node running the day's
// maintenance first: the day runs once, and every other run finds it done.
TEST_F(MultiNode, RunsOfTheDayStartedTogetherAdvanceItOnce) {
  game.Write();
  WriteGameDay(game.dir, 5, DateFromToday(-1));
  std::vector<pid_t> runs;
  for (int n = 0; n < 4; ++n) {
    runs.push_back(SpawnProgram({.argv = {ProgramPath("dailyexec"), "--nightly"}, .directory = game.dir.path}));
    ASSERT_NE(runs.back(), 0);
  }
  int processed = 0, not_due = 0;
  for (pid_t pid : runs) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    processed += WEXITSTATUS(status) == 0;
    not_due += WEXITSTATUS(status) == 3;
  }
  EXPECT_EQ(processed, 1);
  EXPECT_EQ(not_due, 3);
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvadat.txt")), "6\r\n" + DateFromToday(0) + "\r\n");
}

}  // namespace
