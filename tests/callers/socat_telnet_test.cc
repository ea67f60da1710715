// A two-node BBS made of programs written elsewhere: socat listens on a TCP
// port per node and runs gameplay for each connection with the socket on a
// descriptor and the node's DOOR32.SYS; two telnet clients, each on a pty as
// a person would use it, call at the same time. Both players are in the game
// at once, each launches and sends the other a message, both quit; then the
// files hold each launch and each message once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/callers/caller_game.h"
#include "tests/callers/concurrent_calls.h"
#include "tests/harness/listening_socket.h"
#include "tests/harness/pty_pair.h"
#include "tests/programs/gameplay_fixture.h"

namespace {

constexpr int kWaitMs = 20000;

std::string Found(const char* name) {
  for (const char* folder : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
    const std::string path = std::string(folder) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// A port nobody listens on now.
int FreePort() {
  int port = 0;
  const int listener = ListenOnLoopback(port);
  if (listener >= 0) close(listener);
  return port;
}

// One node of the BBS: socat on its port, then the caller's telnet.
struct Node {
  int port = 0;
  StartedProgram socat, telnet;
  int socat_errors = -1, telnet_errors = -1;
  PtyPair terminal{true};
  ProgramScreen screen;
  std::string socat_log;

  ~Node() {
    for (pid_t pid : {telnet.pid, socat.pid}) {
      if (pid > 0 && kill(pid, 0) == 0) {
        kill(pid, SIGKILL);
        WaitForExit(pid, 5000);
      }
    }
    for (int fd : {socat_errors, telnet_errors}) {
      if (fd >= 0) close(fd);
    }
  }

  // The sysop's line for the node: each connection to the port runs the
  // door with the connection on descriptor 3, named by the drop file.
  bool Listen(const std::string& socat_path, const std::string& game,
              const std::string& drop_file) {
    port = FreePort();
    socat = StartTool(
        {socat_path, "-d", "-d", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
         "EXEC:" + ProgramPath("gameplay") + " --game-dir " + game + " --user-info " + drop_file +
             " --local-log " + drop_file + ".log,fdin=3,fdout=3"},
        game, -1, socat_errors);
    ProgramScreen log;
    log.output = socat_errors;
    const bool listening = log.WaitFor("listening on", kWaitMs);
    socat_log = log.seen;
    return socat.pid > 0 && listening;
  }

  bool Call(const std::string& telnet_path) {
    telnet = StartTool({telnet_path, "127.0.0.1", std::to_string(port)}, "/", terminal.slave,
                       telnet_errors);
    terminal.CloseSlave();
    screen.input = screen.output = terminal.master;
    return telnet.pid > 0;
  }

  // Typed at the prompt once it is on the screen.
  bool At(std::string_view prompt, std::string_view keys) {
    if (!screen.WaitFor(prompt, kWaitMs)) return false;
    screen.Type(keys);
    return true;
  }
};

std::string Door32Sys(const std::string& player, int node) {
  return CrLfLines({"2", "3", "38400", "socat BBS", std::to_string(node), player, player, "10",
                    "60", "0", std::to_string(node)});
}

TEST(TwoNodeBbs, TwoTelnetCallersThroughSocatPlayTogetherAndEachActionIsInTheFilesOnce) {
  const std::string socat = Found("socat"), telnet = Found("telnet");
  if (socat.empty() || telnet.empty())
    GTEST_SKIP() << "socat and telnet are not installed (scripts/install-deps.sh installs them)";
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  signal(SIGPIPE, SIG_IGN);
  GameplayGame game;
  game.Write("1", "Modem");
  WriteFixture(game.dir.PathOf("node1/door32.sys"), Door32Sys("Joe Caller", 1));
  WriteFixture(game.dir.PathOf("node2/door32.sys"), Door32Sys("Rita Rival", 2));

  Node joe, rita;
  ASSERT_TRUE(joe.Listen(socat, game.dir.path, game.dir.PathOf("node1/door32.sys")))
      << joe.socat_log;
  ASSERT_TRUE(rita.Listen(socat, game.dir.path, game.dir.PathOf("node2/door32.sys")))
      << rita.socat_log;
  ASSERT_TRUE(joe.Call(telnet));
  ASSERT_TRUE(rita.Call(telnet));

  // Both log in; both are at the main menu at once.
  for (Node* node : {&joe, &rita}) {
    ASSERT_TRUE(node->At("\"View Credits\" <Y/[N]> ", "\r")) << node->screen.seen;
    ASSERT_TRUE(node->At("\"Review results\" <[Y]/N> ", "n\r")) << node->screen.seen;
    ASSERT_TRUE(node->At("\"Review messages\" <[Y]/N> ", "n\r")) << node->screen.seen;
  }
  ASSERT_TRUE(joe.At(kMainPrompt, "l\r")) << joe.screen.seen;
  ASSERT_TRUE(rita.At(kMainPrompt, "l\r")) << rita.screen.seen;
  // Joe: 5 ships from AA to AD; Rita: 3 from AH to AA, answered in turn.
  ASSERT_TRUE(joe.At("Launch From?", "aa\r"));
  ASSERT_TRUE(rita.At("Launch From?", "ah\r"));
  ASSERT_TRUE(joe.At("Launch To  ?", "ad\r"));
  ASSERT_TRUE(rita.At("Launch To  ?", "aa\r"));
  ASSERT_TRUE(joe.At("Qty,0 aborts", "5\r"));
  ASSERT_TRUE(rita.At("Qty,0 aborts", "3\r"));
  ASSERT_TRUE(joe.At("They will arrive in 2 Days.", "")) << joe.screen.seen;
  ASSERT_TRUE(rita.At("They will arrive in", "")) << rita.screen.seen;
  // Each writes to the other.
  const struct {
    Node* node;
    const char* to;
    const char* text;
  } messages[] = {{&joe, "2", "Hello Rita, from node 1"}, {&rita, "1", "Hello Joe, from node 2"}};
  for (const auto& m : messages) ASSERT_TRUE(m.node->At(kMainPrompt, "c\r")) << m.node->screen.seen;
  for (const auto& m : messages) {
    ASSERT_TRUE(m.node->At("Player ID?", std::string(m.to) + "\r")) << m.node->screen.seen;
    ASSERT_TRUE(m.node->At("  1-", std::string(m.text) + "\r"));
    ASSERT_TRUE(m.node->At("  2-", "\r"));
  }
  for (const auto& m : messages) ASSERT_TRUE(m.node->At("Msg Command", "s\r"));
  for (const auto& m : messages) ASSERT_TRUE(m.node->At("Ok To Send", "\r"));
  for (const auto& m : messages) {
    ASSERT_TRUE(m.node->At("lines sent to: ", "")) << m.node->screen.seen;
    ASSERT_TRUE(m.node->At("Msg Command", "q\r"));
    ASSERT_TRUE(m.node->At("Save existing message for later", "n\r"));
  }
  // Joe's message was in before Rita's next prompts: she is told of it.
  ASSERT_TRUE(rita.At(kMainPrompt, "q\r")) << rita.screen.seen;
  EXPECT_NE(rita.screen.seen.find(" You have a new message."), std::string::npos)
      << rita.screen.seen;
  ASSERT_TRUE(joe.At(kMainPrompt, "q\r")) << joe.screen.seen;
  for (Node* node : {&joe, &rita}) {
    ASSERT_TRUE(node->At("\"I Really want to Quit\" <Y/[N]> ", "y\r"));
  }
  for (Node* node : {&joe, &rita}) {
    EXPECT_TRUE(node->screen.WaitFor("Returning to Test BBS system", kWaitMs)) << node->screen.seen;
    // The door's end closes the connection; telnet says so and ends.
    ProgramScreen telnet_says;
    telnet_says.output = node->telnet_errors;
    EXPECT_TRUE(telnet_says.WaitFor("Connection closed by foreign host.", kWaitMs))
        << telnet_says.seen;
    EXPECT_EQ(WaitForExit(node->telnet.pid, kWaitMs), 0);
    EXPECT_EQ(WaitForExit(node->socat.pid, kWaitMs), 0);
    node->telnet.pid = node->socat.pid = 0;
  }

  const std::vector<OrderRecord> orders = game.SavedOrders();
  ASSERT_EQ(orders.size(), 2u);
  std::vector<std::string> fleets;
  for (const OrderRecord& order : orders) {
    fleets.push_back(std::to_string(order.FleetOwner) + " " + order.From + ">" + order.To + " " +
                     std::to_string(order.FleetShips));
  }
  std::sort(fleets.begin(), fleets.end());
  EXPECT_EQ(fleets, (std::vector<std::string>{"1 AA>AD 5", "2 AH>AA 3"}));
  const std::vector<PlanetRecord> planets = game.SavedPlanets();
  EXPECT_EQ(planets[0].Ships, 60 - 5);
  EXPECT_EQ(planets[7].Ships, 30 - 3);
  const std::vector<EmpireRecord> empires = game.SavedEmpires();
  EXPECT_EQ(empires[0].ShipsAvailable, 67 - 5);
  EXPECT_EQ(empires[1].ShipsAvailable, 30 - 3);
  EXPECT_EQ(empires[0].LastDayOn, 5);
  EXPECT_EQ(empires[1].LastDayOn, 5);
  std::vector<std::string> sent;
  for (const MessageRecord& line : ReadRecords<MessageRecord>(game.dir.PathOf("korvam.dat"))) {
    sent.push_back(std::to_string(line.Sender) + ">" + std::to_string(line.Receiver) + " " +
                   line.Text +
                   (line.FirstLine && line.LastLine && !line.Deleted ? "" : " (flags)"));
  }
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (std::vector<std::string>{"1>2 Hello Rita, from node 1",
                                            "2>1 Hello Joe, from node 2"}));
}

}  // namespace
