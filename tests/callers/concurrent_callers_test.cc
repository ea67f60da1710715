// Eight nodes playing the largest game at once, call after call: launches,
// joins, messages, reviews that delete results and rebuild the message file,
// the expert setting; in the middle a sysedit save and the game day, while
// the calls go on, and one call killed (SIGKILL) at a random moment. The
// actions are drawn from a seed that is printed (KORVANE_STRESS_SEED gives
// one back); which of them committed is read from each caller's screen (the
// text that follows the action's confirmation).
//
// Afterwards the files must be those of the same actions applied one after
// another: the game before the day plus every action committed before it,
// the real day run on that, then every action committed after it. What tells
// before from after is in the files themselves (a fleet still on its first
// day, the day a message or an empire was begun on).
//
// KORVANE_FAULTS=full (`make faults`) runs many more calls per node;
// KORVANE_STRESS_CALLS sets the number.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/callers/concurrent_calls.h"
#include "tests/callers/fake_clock.h"
#include "tests/programs/largest_game.h"

namespace {

constexpr int kNodes = 8;
constexpr int kFreeSlots = 8;  // the highest empires' slots, free for the joiners
constexpr int kFirstFreeEmpire = kLargestEmpires - kFreeSlots + 1;
constexpr int kFirstFreePlanet = 2 * kFirstFreeEmpire - 1;
constexpr int kPromptMs = 30000;  // generous: a loaded CI machine, a sanitizer build
constexpr const char* kMain = "Main command<";

std::string Bin(const char* name) { return ProgramPath(name); }

int PlanetIndexOfId(const std::string& id) { return (id[0] - 'A') * 26 + (id[1] - 'A') + 1; }

bool ResultVisibleToEmpire(const ResultRecord& result, int empire) {
  return result.Attacker == empire || result.Defender == empire;
}

int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

enum class Kind { Launch, Join, Message, DeleteResults };
enum class Outcome { Committed, Refused, InDoubt };

struct Action {
  Kind kind = Kind::Launch;
  int node = 0;
  int empire = 0;
  Outcome outcome = Outcome::Committed;
  // A launch.
  std::string from, to;
  int ships = 0;
  // A message.
  int receiver = 0;
  std::string text;
  // A join.
  std::string user, empire_name, home_name;
  std::string refusal;  // why a launch was refused
};

struct Planets {
  std::vector<PlanetRecord> records;
  double Distance(int a, int b) const {
    const double dx = records[a - 1].X - records[b - 1].X, dy = records[a - 1].Y - records[b - 1].Y;
    return std::sqrt(dx * dx + dy * dy);
  }
};

ProgramScreen MakeScreen(const StartedProgram& started) {
  ProgramScreen screen;
  screen.input = started.input;
  screen.output = started.output;
  return screen;
}

// Everything the run shares between the nodes and the sysop's thread.
struct StressRun {
  std::string game;     // the game directory
  std::string scratch;  // drop files and logs, outside it
  ProgramEnvironment environment;
  Planets start;
  unsigned seed = 0;
  int calls_per_node = 0;
  int kill_node = 0, kill_call = 0, kill_action = 0;

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Action> actions;
  int calls_done = 0;
  int killed_exit_code = 0;
  int in_session = 0;  // calls past their log-in, at this moment
  int met = 0;         // first calls that have met at the main menu
  int turned_away = 0;
  std::vector<std::string> failures;
  // The expert setting each call found, against what the empire's last call
  // left (none known after a killed call).
  std::map<int, std::optional<bool>> expert;
  int mismatched_settings = 0;

  void Record(const Action& action) {
    std::lock_guard<std::mutex> hold(mutex);
    actions.push_back(action);
    changed.notify_all();
  }
  void Fail(const std::string& what) {
    std::lock_guard<std::mutex> hold(mutex);
    failures.push_back(what);
  }
};

// One node: its calls one after another, each a random player's.
class Node {
 public:
  Node(StressRun& run, int node)
      : run_(run), node_(node), random_(run.seed * 131u + static_cast<unsigned>(node)) {
    for (int e = node + 1; e < kFirstFreeEmpire; e += kNodes) empires_.push_back(e);
  }

  void Play() {
    for (int call = 0; call < run_.calls_per_node; ++call) {
      OneCall(call);
      std::lock_guard<std::mutex> hold(run_.mutex);
      ++run_.calls_done;
      run_.changed.notify_all();
    }
  }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::string DropFile() const {
    return run_.scratch + "/node" + std::to_string(node_ + 1) + ".inf";
  }

  void OneCall(int call) {
    const bool joining = !joined_ && Below(4) == 0;
    const int empire =
        joining ? 0 : empires_[static_cast<size_t>(Below(static_cast<int>(empires_.size())))];
    const std::string user =
        joining ? "Newcomer " + std::to_string(node_ + 1) : "Player " + std::to_string(empire);
    WriteFixture(DropFile(), user + "\r\n38400\r\n1\r\n7200\r\n");
    ProgramEnvironment environment = run_.environment;
    environment.emplace_back("KORVANE_SEED", std::to_string(run_.seed + 1000u * node_ + call));
    StartedProgram started = StartCaller(
        {Bin("gameplay"), "KorvaPrm.Txt", "--game-dir", run_.game, "--user-info", DropFile(),
         "--socket-fd", "3", "--idle-minutes", "0"},
        run_.scratch, environment, run_.scratch + "/node" + std::to_string(node_ + 1) + ".log");
    if (started.pid == 0) {
      run_.Fail("gameplay could not be started");
      return;
    }
    pid_ = started.pid;
    screen_ = MakeScreen(started);
    const bool killed_here = node_ == run_.kill_node && call == run_.kill_call;
    bool ended = false;
    int playing = empire;
    bool in_game = false;
    if (joining) {
      ended = !Join(playing);
    } else {
      ended = !LogIn(empire);
    }
    if (!ended) {
      in_game = true;
      std::unique_lock<std::mutex> hold(run_.mutex);
      ++run_.in_session;
      run_.changed.notify_all();
      // Every node's first call waits at the main menu until all eight are
      // there: eight callers in the game at once, whatever the timing.
      if (call == 0) {
        ++run_.met;
        run_.changed.notify_all();
        if (!run_.changed.wait_for(hold, std::chrono::milliseconds(kPromptMs),
                                   [&] { return run_.met == kNodes; })) {
          run_.failures.push_back("node " + std::to_string(node_ + 1) +
                                  ": the eight first calls never were in the game together");
        }
      }
    }
    int actions = 1 + Below(4);
    if (killed_here) actions = std::max(actions, run_.kill_action + 1);
    for (int k = 0; k < actions && !ended; ++k) {
      const bool kill_now = killed_here && k == run_.kill_action;
      ended = !RandomAction(playing, kill_now) || kill_now;
    }
    if (!ended) Quit(playing);
    if (in_game) {
      std::lock_guard<std::mutex> hold(run_.mutex);
      --run_.in_session;
    }
    screen_.Close();
    const int code = WaitForExit(pid_, kPromptMs);
    if (killed_here) {
      std::lock_guard<std::mutex> hold(run_.mutex);
      run_.killed_exit_code = code;
    }
    if (!killed_here && code != 0) {
      run_.Fail("node " + std::to_string(node_ + 1) + " call " + std::to_string(call) + " as " +
                user + " ended with exit code " + std::to_string(code) + "; it saw:\n" + Tail());
    }
  }

  std::string Tail() const {
    return screen_.seen.size() > 6000 ? screen_.seen.substr(screen_.seen.size() - 6000)
                                      : screen_.seen;
  }

  bool Expect(std::string_view text) {
    if (screen_.WaitFor(text, kPromptMs)) return true;
    run_.Fail("node " + std::to_string(node_ + 1) + ": \"" + std::string(text) +
              "\" never came; it saw:\n" + Tail());
    return false;
  }

  // A call that never reaches the game: told to come back.
  bool TurnedAway(std::string_view first_question) {
    const int which = screen_.WaitForAny({first_question, "Please try again"}, kPromptMs);
    if (which == 0) return false;
    std::lock_guard<std::mutex> hold(run_.mutex);
    ++run_.turned_away;
    if (which < 0)
      run_.failures.push_back("node " + std::to_string(node_ + 1) + ": no log-in; it saw:\n" +
                              Tail());
    return true;
  }

  // The expert setting the call shows (a menu before the first prompt or
  // not), against what the empire's last call left.
  void NoteExpert(int empire, size_t menu_from) {
    const size_t prompt = screen_.seen.find(kMain, menu_from);
    const bool menus = screen_.seen.find("< Korvane Main Menu >", menu_from) < prompt;
    expert_ = !menus;
    std::lock_guard<std::mutex> hold(run_.mutex);
    std::optional<bool>& known = run_.expert[empire];
    if (known && *known != expert_) ++run_.mismatched_settings;
    known.reset();  // until this call ends
  }

  bool LogIn(int empire) {
    if (TurnedAway("\"View Credits\" <Y/[N]> ")) return false;
    screen_.Type("\r");
    if (!Expect("\"Review results\" <[Y]/N> ")) return false;
    screen_.Type("n\r");
    if (!Expect("\"Review messages\" <[Y]/N> ")) return false;
    screen_.Type("n\r");
    const size_t menu_from = screen_.from;
    if (!Expect(kMain)) return false;
    NoteExpert(empire, menu_from);
    return true;
  }

  bool Join(int& empire) {
    if (TurnedAway("Preview menu command")) return false;
    Action join;
    join.kind = Kind::Join;
    join.node = node_;
    join.user = "Newcomer " + std::to_string(node_ + 1);
    join.empire_name = "Realm of Node " + std::to_string(node_ + 1);
    join.home_name = "Home of Node " + std::to_string(node_ + 1);
    screen_.Type("p\r");
    if (!Expect("\"Enter as new player\" <")) return false;
    screen_.Type("y\r");
    if (!Expect("Press any key to continue")) return false;  // the credits
    screen_.Type("\r");
    if (!Expect("Empire. (40 char max)\r\n>")) return false;
    screen_.Type(join.empire_name + "\r");
    if (!Expect("<Y/[N]> ")) return false;
    screen_.Type("y\r");
    if (!Expect("Home Planet. (40 char max)\r\n>")) return false;
    screen_.Type(join.home_name + "\r");
    if (!Expect("<Y/[N]> ")) return false;
    screen_.Type("y\r");
    if (!Expect("Your home base is: ")) return false;
    const size_t menu_from = screen_.from;
    if (!Expect(kMain)) return false;
    joined_ = true;
    run_.Record(join);
    // The home planet, and from it the empire (its owner), come from the files.
    expert_ = screen_.seen.find("< Korvane Main Menu >", menu_from) == std::string::npos;
    empire = -1;
    return true;
  }

  bool RandomAction(int empire, bool kill_now) {
    const int draw = Below(10);
    if (empire < 0) {  // a joiner's planets are not known here
      return draw < 4   ? SendMessage(empire, kill_now)
             : draw < 7 ? Review(empire, kill_now)
                        : Setting(kill_now);
    }
    if (draw < 4) return Launch(empire, kill_now);
    if (draw < 6) return SendMessage(empire, kill_now);
    if (draw < 8) return Review(empire, kill_now);
    return Setting(kill_now);
  }

  void KillAtRandom() {
    // A random moment of the action under way: before, while or after it
    // commits.
    std::this_thread::sleep_for(std::chrono::microseconds(Below(4000)));
    kill(pid_, SIGKILL);
    screen_.ReadToClose(kPromptMs);
  }

  bool Launch(int empire, bool kill_now) {
    Action launch;
    launch.kind = Kind::Launch;
    launch.node = node_;
    launch.empire = empire;
    launch.ships = 1 + Below(20);
    // Each answer at its question: a refusal ends the command where it is.
    screen_.Type("l\r");
    int answer = screen_.WaitForAny({"Launch From?[", "no ships to Launch"}, kPromptMs);
    if (answer == 0) {
      // From one of the empire's first planets, or from the one the prompt
      // offers (the lowest the empire holds as the call began): after the
      // game day either may be another's.
      if (!Expect("]>")) return false;
      const std::string offered = screen_.seen.substr(screen_.from - 4, 2);
      const int from =
          offered != "  " && Below(2) ? PlanetIndexOfId(offered) : 2 * empire - Below(2);
      int to = 0;
      // Two days at least: no fleet of the test arrives on the game day, so
      // the files tell which launches came before it.
      do to = 1 + Below(kFirstFreePlanet - 1);
      while (run_.start.Distance(from, to) < 10);
      launch.from = PlanetIdOf(from);
      launch.to = PlanetIdOf(to);
      screen_.Type(launch.from + "\r");
      answer = screen_.WaitForAny({"Launch To  ?", "one of your planets"}, kPromptMs);
      answer = answer == 0 ? 0 : answer < 0 ? -1 : 1;
    } else if (answer == 1) {
      answer = 3;
    }
    if (answer == 0) {
      screen_.Type(launch.to + "\r");
      if (!Expect("Qty,0 aborts")) return false;
      screen_.Type(std::to_string(launch.ships) + "\r");
      if (kill_now) {
        launch.outcome = Outcome::InDoubt;
        run_.Record(launch);
        KillAtRandom();
        return false;
      }
      // Checked again on the records as they are when it commits.
      answer =
          screen_.WaitForAny({"will arrive in", "one of your planets", " only has "}, kPromptMs);
    }
    if (answer == 2) {
      if (!Expect("Qty,0 aborts")) return false;
      screen_.Type("0\r");
      if (!Expect("Aborted...")) return false;
    }
    if (answer < 0) {
      run_.Fail("node " + std::to_string(node_ + 1) + ": no answer to a launch; it saw:\n" +
                Tail());
      return false;
    }
    if (kill_now) {  // refused before its quantity: killed at the menu
      KillAtRandom();
      return false;
    }
    launch.outcome = answer == 0 ? Outcome::Committed : Outcome::Refused;
    launch.refusal = answer == 1   ? "not the caller's planet"
                     : answer == 2 ? "too few ships"
                                   : "no ships";
    if (!Expect(kMain)) return false;
    run_.Record(launch);
    return true;
  }

  bool SendMessage(int empire, bool kill_now) {
    Action message;
    message.kind = Kind::Message;
    message.node = node_;
    message.empire = empire;
    message.receiver = 1 + Below(kFirstFreeEmpire - 1);
    message.text = "From node " + std::to_string(node_ + 1) + " message " +
                   std::to_string(++messages_) + " of seed " + std::to_string(run_.seed);
    screen_.Type("c\r");
    if (!Expect("Player ID?")) return false;
    screen_.Type(std::to_string(message.receiver) + "\r");
    if (!Expect("  1-")) return false;
    screen_.Type(message.text + "\r");
    if (!Expect("  2-")) return false;
    screen_.Type("\r");
    if (!Expect("Msg Command")) return false;
    screen_.Type("s\r");
    if (!Expect("Ok To Send")) return false;
    screen_.Type("\r");
    if (kill_now) {
      message.outcome = Outcome::InDoubt;
      run_.Record(message);
      KillAtRandom();
      return false;
    }
    if (!Expect("lines sent to: ") || !Expect("Msg Command")) return false;
    run_.Record(message);
    screen_.Type("q\r");
    if (!Expect("Save existing message for later")) return false;
    screen_.Type("n\r");
    return Expect(kMain);
  }

  // R: the results, deleted or kept, then every message, kept.
  bool Review(int empire, bool kill_now) {
    screen_.Type("r\r");
    if (kill_now) {  // the review under way, maybe rebuilding the message file
      KillAtRandom();
      return false;
    }
    std::optional<Action> deletion;
    for (;;) {
      const int answer = screen_.WaitForAny(
          {"\"Delete Results?\" <", "Save Msg?", "Continuous", kMain, "(40 char max)"}, kPromptMs);
      if (deletion) {
        // The review went on past the deletion: it is in the files.
        deletion->outcome = answer >= 0 ? Outcome::Committed : Outcome::InDoubt;
        run_.Record(*deletion);
        deletion.reset();
      }
      switch (answer) {
        case 0:
          if (Below(2) == 0) {
            screen_.Type("n\r");
            break;
          }
          deletion = Action();
          deletion->kind = Kind::DeleteResults;
          deletion->node = node_;
          deletion->empire = empire;
          screen_.Type("y\r");
          break;
        case 1:
          screen_.Type("\r");
          break;
        case 2:
          screen_.Type("c\r");
          break;
        case 3:
          return true;
        case 4:
          run_.Fail("node " + std::to_string(node_ + 1) + ": a name asked in a review:\n" + Tail());
          return false;
        default:
          run_.Fail("node " + std::to_string(node_ + 1) + ": a review stopped; it saw:\n" + Tail());
          return false;
      }
    }
  }

  bool Setting(bool kill_now) {
    screen_.Type("x\r");
    if (kill_now) {
      KillAtRandom();
      return false;
    }
    expert_ = !expert_;
    return Expect(kMain);
  }

  void Quit(int empire) {
    screen_.Type("q\r");
    if (!Expect("\"I Really want to Quit\" <")) return;
    screen_.Type("y\r");
    if (!Expect("Returning to")) return;
    screen_.ReadToClose(kPromptMs);
    if (empire > 0) {
      std::lock_guard<std::mutex> hold(run_.mutex);
      run_.expert[empire] = expert_;
    }
  }

  StressRun& run_;
  int node_;
  std::mt19937 random_;
  std::vector<int> empires_;
  bool joined_ = false;
  bool expert_ = false;
  int messages_ = 0;
  pid_t pid_ = 0;
  ProgramScreen screen_;
};

// The sysop's programs in the middle of the run.
struct SysopRun {
  bool ok = false;
  std::string seen;
};

// sysedit renames empire 50 (no node plays it) and saves.
SysopRun EditAndSave(StressRun& run) {
  StartedProgram started =
      StartConsoleProgram({Bin("sysedit"), "KorvaPrm.Txt", "--game-dir", run.game, "--user-info",
                           run.scratch + "/sysop.inf"},
                          run.scratch, run.environment, run.scratch + "/sysedit.log");
  ProgramScreen screen = MakeScreen(started);
  SysopRun result;
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"Edit Cmd<", "e\r"},    {"Empire Edit>", "50\r"},
      {"Empire Edit<", "a\r"}, {"(40 char max)\r\n>", "Renamed By The Sysop\r"},
      {"<Y/[N]> ", "y\r"},     {"Empire Edit<", "q\r"},
      {"Edit Cmd<", "s\r"},    {"<Y/[N]> ", "y\r"}};
  result.ok = true;
  bool loaded = false;
  for (const auto& [text, keys] : steps) {
    if (!screen.WaitFor(text, kPromptMs)) {
      result.ok = false;
      break;
    }
    if (!loaded) {
      // The sysop takes his time: the callers commit a dozen actions
      // between the editor's load and its save.
      loaded = true;
      std::unique_lock<std::mutex> hold(run.mutex);
      const size_t then = run.actions.size();
      if (!run.changed.wait_for(hold, std::chrono::milliseconds(kPromptMs), [&] {
            return run.actions.size() >= then + 12 || run.calls_done == kNodes * run.calls_per_node;
          })) {
        run.failures.push_back("the callers committed nothing while the sysop edited");
      }
    }
    screen.Type(keys);
  }
  result.ok = result.ok && screen.WaitFor("Saved !", kPromptMs);
  screen.ReadToClose(kPromptMs);
  screen.Close();
  result.ok = WaitForExit(started.pid, kPromptMs) == 0 && result.ok;
  result.seen = screen.seen;
  return result;
}

// The nightly run of the day; its exit code (0: the day was processed).
int RunTheDay(const std::string& game, const std::string& scratch,
              const ProgramEnvironment& environment, std::string& seen) {
  StartedProgram started =
      StartConsoleProgram({Bin("dailyexec"), "KorvaPrm.Txt", "--game-dir", game, "--nightly"},
                          scratch, environment, scratch + "/dailyexec.log");
  ProgramScreen screen = MakeScreen(started);
  screen.ReadToClose(120000);
  screen.Close();
  seen = screen.seen + ReadFileText(scratch + "/dailyexec.log");
  return WaitForExit(started.pid, 120000);
}

// The largest game with the last empires' slots free for joiners, their
// planets unowned (no fleet bound for them), its day due by the faked clock.
void PrepareGame(const std::string& game) {
  const ScratchDirectory fresh;
  WriteCallFiles(fresh, ParameterFileText(LargestGameSection()));
  ASSERT_EQ(CreateGame(fresh).exit_code, 0);
  const std::vector<EmpireRecord> blank = ReadRecords<EmpireRecord>(fresh.PathOf("korvae.dat"));
  const ScratchDirectory dir;
  ASSERT_EQ(CreateLargestGame(dir).exit_code, 0);
  std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"));
  for (int e = kFirstFreeEmpire; e <= kLargestEmpires; ++e) empires[e - 1] = blank[e - 1];
  // Plain text for the callers, whose screens the test reads.
  for (EmpireRecord& empire : empires) empire.AnsiMode = false;
  // The empires' totals as a game day leaves them.
  for (EmpireRecord& empire : empires) {
    empire.PlanetsOwned = empire.DailyProduction = empire.ShipsAvailable = 0;
    for (const PlanetRecord& planet : planets) {
      if (planet.Owner != empire.EmpireNumber || planet.Unowned || empire.SlotFree) continue;
      ++empire.PlanetsOwned;
      empire.DailyProduction = static_cast<int16_t>(empire.DailyProduction + planet.Production);
      empire.ShipsAvailable = static_cast<int16_t>(empire.ShipsAvailable + planet.Ships);
    }
  }
  // Every planet in play named, as joining and the reviews of conquests leave them.
  for (PlanetRecord& planet : planets) {
    planet.Name = "World " + planet.Id;
    planet.Unnamed = false;
  }
  for (int p = kFirstFreePlanet; p <= kLargestPlanets; ++p) {
    PlanetRecord& planet = planets[p - 1];
    planet.Owner = 0;
    planet.Unowned = planet.Unnamed = true;
    planet.Name.clear();
    planet.Ships = 0;
    planet.Production = 10;
  }
  std::vector<OrderRecord> orders = ReadRecords<OrderRecord>(dir.PathOf("korvao.dat"));
  std::erase_if(orders, [](const OrderRecord& order) {
    return order.FleetOwner >= kFirstFreeEmpire || PlanetIndexOfId(order.To) >= kFirstFreePlanet;
  });
  WriteRecords(dir.PathOf("korvae.dat"), empires);
  WriteRecords(dir.PathOf("korvap.dat"), planets);
  WriteRecords(dir.PathOf("korvao.dat"), orders);
  WriteFixture(dir.PathOf("KVCRED.TXT"), "Credits line\r\n");
  // One parameter file for every node: the caller on a socket the BBS passes.
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFileText(LargestGameSection(), "1", "Modem"));
  // Day 1 of 12/19, the day before the faked clock's date.
  WriteFixture(dir.PathOf("korvadat.txt"), "1\r\n12/19/2026\r\n");
  // Every file into the game directory proper.
  for (const std::string& name : ListDirectory(dir.path)) {
    WriteFixture(game + "/" + name, ReadFileText(dir.PathOf(name)));
  }
}

// The files of a game by name (no journal, lock or temporary counts).
DirectoryFiles GameFiles(const std::string& game) {
  DirectoryFiles files;
  for (const std::string& name : ListDirectory(game)) files[name] = ReadFileText(game + "/" + name);
  return files;
}

template <typename Record>
std::vector<Record> Decode(const DirectoryFiles& files, const char* name) {
  const auto found = files.find(name);
  if (found == files.end()) return {};
  return DecodeRecords<Record>(Bytes(found->second.begin(), found->second.end()));
}

template <typename Record>
std::string Encoded(const Record& record) {
  const Bytes bytes = EncodeRecords(std::vector<Record>{record});
  return std::string(bytes.begin(), bytes.end());
}

// A message as its lines: sender, receiver, day, deleted flag and texts.
using MessageLines = std::vector<MessageRecord>;
std::vector<MessageLines> Messages(const std::vector<MessageRecord>& lines) {
  std::vector<MessageLines> messages;
  MessageLines current;
  for (const MessageRecord& line : lines) {
    current.push_back(line);
    if (line.LastLine) {
      messages.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) messages.push_back(current);
  return messages;
}

std::string MessageKey(const MessageLines& lines) {
  std::string key;
  for (const MessageRecord& line : lines) key += Encoded(line);
  return key;
}

TEST(ConcurrentCallers, EveryCommittedActionIsInTheFilesOnceAsIfPlayedOneAfterAnother) {
  ScratchDirectory dir;
  FakeClock clock(dir);
  if (!clock.Usable()) GTEST_SKIP() << clock.why_not;
  clock.Set("12:00:00");

  StressRun run;
  run.scratch = dir.path;
  run.game = dir.PathOf("game");
  signal(SIGPIPE, SIG_IGN);  // a killed caller's socket
  PrepareGame(run.game);
  WriteFixture(dir.PathOf("sysop.inf"), "The Sysop\r\n38400\r\n1\r\n7200\r\n");
  if (HasFatalFailure()) return;
  const DirectoryFiles start = GameFiles(run.game);
  run.start.records = Decode<PlanetRecord>(start, "korvap.dat");
  run.environment = clock.DoorEnvironment();
  run.environment.emplace_back("KORVANE_SEED", "99");  // the day's draws, the same in the replay

  run.seed = static_cast<unsigned>(
      EnvNumber("KORVANE_STRESS_SEED", static_cast<int>(std::random_device{}() % 100000)));
  const bool full =
      std::string(std::getenv("KORVANE_FAULTS") ? std::getenv("KORVANE_FAULTS") : "") == "full";
  // Three calls at least: the day comes while calls are in the game.
  run.calls_per_node = std::max(3, EnvNumber("KORVANE_STRESS_CALLS", full ? 100 : 6));
  std::mt19937 draw(run.seed);
  run.kill_node = static_cast<int>(draw() % kNodes);
  run.kill_call = static_cast<int>(draw() % static_cast<unsigned>(run.calls_per_node));
  run.kill_action = static_cast<int>(draw() % 2);
  std::printf(
      "[stress] seed %u (KORVANE_STRESS_SEED=%u repeats it), %d nodes x %d calls, node %d killed "
      "in call %d\n",
      run.seed, run.seed, kNodes, run.calls_per_node, run.kill_node + 1, run.kill_call + 1);
  SCOPED_TRACE("KORVANE_STRESS_SEED=" + std::to_string(run.seed));

  std::vector<std::thread> nodes;
  std::vector<std::unique_ptr<Node>> players;
  for (int n = 0; n < kNodes; ++n) players.push_back(std::make_unique<Node>(run, n));
  for (int n = 0; n < kNodes; ++n)
    nodes.emplace_back([&, n] { players[static_cast<size_t>(n)]->Play(); });

  // A third of the calls in: the sysop's edit and save, then the game day,
  // while the calls go on.
  const int total_calls = kNodes * run.calls_per_node;
  {
    std::unique_lock<std::mutex> hold(run.mutex);
    run.changed.wait(hold, [&] { return run.calls_done >= total_calls / 3; });
  }
  const SysopRun edit = EditAndSave(run);
  // The day comes while at least three calls are in the game.
  {
    std::unique_lock<std::mutex> hold(run.mutex);
    if (!run.changed.wait_for(hold, std::chrono::milliseconds(kPromptMs),
                              [&] { return run.in_session >= 3; })) {
      run.failures.push_back("the game day found fewer than three calls in the game");
    }
  }
  std::string day_seen;
  const int day = RunTheDay(run.game, run.scratch, run.environment, day_seen);
  for (std::thread& node : nodes) node.join();
  EXPECT_TRUE(edit.ok) << edit.seen;
  EXPECT_EQ(day, 0) << day_seen;
  for (const std::string& failure : run.failures) ADD_FAILURE() << failure;
  EXPECT_EQ(run.turned_away, 0) << "callers were turned away";
  EXPECT_EQ(run.killed_exit_code, 128 + SIGKILL) << "the call to kill was not killed";
  EXPECT_EQ(run.mismatched_settings, 0)
      << "a call found another expert setting than its last call left";

  // The next program completes what the killed call may have committed.
  std::string after_seen;
  EXPECT_EQ(RunTheDay(run.game, run.scratch, run.environment, after_seen), 3) << after_seen;
  const DirectoryFiles end = GameFiles(run.game);
  for (const auto& [name, bytes] : end) {
    EXPECT_EQ(name.find(".kvtmp-"), std::string::npos) << name << " left behind";
    EXPECT_NE(name, "korvane.jnl");
  }

  // --- The same actions one after another. ---
  const std::vector<OrderRecord> end_orders = Decode<OrderRecord>(end, "korvao.dat");
  const std::vector<EmpireRecord> end_empires = Decode<EmpireRecord>(end, "korvae.dat");
  const std::vector<PlanetRecord> end_planets = Decode<PlanetRecord>(end, "korvap.dat");
  ASSERT_EQ(end_empires.size(), static_cast<size_t>(kLargestEmpires));
  ASSERT_EQ(end_planets.size(), static_cast<size_t>(kLargestPlanets));

  // The launches in the files: after the orders that were in flight before
  // the day (a day closer now), those of the test still on their first day
  // (before the day, now one day less) and those sent after it.
  std::map<std::string, std::vector<const Action*>> launches;  // by owner, from, to, ships
  auto launch_key = [](int owner, const std::string& from, const std::string& to, int ships) {
    return std::to_string(owner) + from + to + "/" + std::to_string(ships);
  };
  std::map<std::string, int> refusals;
  int committed_launches = 0, in_doubt = 0, refused = 0, joins = 0, messages = 0, deletions = 0;
  for (const Action& action : run.actions) {
    if (action.kind == Kind::Launch && action.outcome != Outcome::Refused) {
      launches[launch_key(action.empire, action.from, action.to, action.ships)].push_back(&action);
    }
    if (action.outcome == Outcome::InDoubt) ++in_doubt;
    if (action.outcome == Outcome::Refused) ++refused, ++refusals[action.refusal];
    if (action.outcome != Outcome::Committed) continue;
    committed_launches += action.kind == Kind::Launch;
    joins += action.kind == Kind::Join;
    messages += action.kind == Kind::Message;
    deletions += action.kind == Kind::DeleteResults;
  }
  EXPECT_LE(in_doubt, 1) << "only the killed call's last action may be in doubt";

  // Each launch the files hold, matched to one the callers made. The fleets
  // of the game as it was went into the day first and come first out of it
  // (those with more than a day left, in order): they are not the test's.
  std::vector<OrderRecord> before_day, after_day;
  std::map<std::string, int> found;
  const std::vector<OrderRecord> start_order_records = Decode<OrderRecord>(start, "korvao.dat");
  size_t carried = 0;
  for (const OrderRecord& order : start_order_records) carried += order.DaysLeft > 1;
  for (size_t k = std::min(carried, end_orders.size()); k < end_orders.size(); ++k) {
    const OrderRecord& order = end_orders[k];
    const std::string key = launch_key(order.FleetOwner, order.From, order.To, order.FleetShips);
    const auto made = launches.find(key);
    if (made == launches.end() || found[key] >= static_cast<int>(made->second.size())) {
      ADD_FAILURE() << "an order nobody committed (or one too many): " << key;
      continue;
    }
    ++found[key];
    (order.DaysLeft < order.TravelDays ? before_day : after_day).push_back(order);
  }
  std::string killed_action = "none under way";
  for (const auto& [key, made] : launches) {
    int committed = 0;
    for (const Action* action : made) committed += action->outcome == Outcome::Committed;
    EXPECT_GE(found[key], committed) << "a committed launch is missing: " << key;
    if (static_cast<int>(made.size()) > committed) {
      killed_action = found[key] > committed ? "a launch, committed" : "a launch, not committed";
    }
  }

  // The joins, from the empire records: slot, name, home planet.
  std::map<std::string, const EmpireRecord*> joined;  // by player
  for (const EmpireRecord& empire : end_empires) {
    if (empire.PlayerName.rfind("Newcomer ", 0) == 0) {
      EXPECT_EQ(joined.count(empire.PlayerName), 0u) << empire.PlayerName << " joined twice";
      joined[empire.PlayerName] = &empire;
    }
  }
  for (const Action& action : run.actions) {
    if (action.kind == Kind::Join && action.outcome == Outcome::Committed) {
      EXPECT_EQ(joined.count(action.user), 1u) << action.user << "'s join is lost";
    }
  }

  // The game before the day, as the actions before it left it.
  std::vector<EmpireRecord> empires = Decode<EmpireRecord>(start, "korvae.dat");
  std::vector<PlanetRecord> planets = Decode<PlanetRecord>(start, "korvap.dat");
  std::vector<OrderRecord> orders = start_order_records;
  std::set<int> homes;
  auto apply_join = [&](const EmpireRecord& joiner, int16_t day) {
    const int slot = joiner.EmpireNumber;
    EmpireRecord& empire = empires[slot - 1];
    EXPECT_TRUE(empire.SlotFree) << joiner.PlayerName << " took a slot in use";
    empire.EmpireNumber = static_cast<int16_t>(slot);
    empire.Name = joiner.Name;
    empire.PlayerName = joiner.PlayerName;
    empire.SlotFree = empire.Dead = empire.Winner = false;
    empire.DailyProduction = 10;
    empire.ShipsAvailable = 100;
    empire.PlanetsOwned = 1;
    empire.DayJoined = empire.LastDayOn = day;
    empire.ExpertMode = joiner.ExpertMode;
    empire.AnsiMode = false;
    empire.Colours = {12, 14, 7, 11, 15};
    int home = 0;
    for (const PlanetRecord& planet : end_planets) {
      if (planet.Owner == slot) home = PlanetIndexOfId(planet.Id);
    }
    ASSERT_GT(home, 0) << joiner.PlayerName << " has no home planet";
    EXPECT_TRUE(homes.insert(home).second) << "two joiners on one home planet";
    PlanetRecord& planet = planets[home - 1];
    EXPECT_TRUE(planet.Unowned) << joiner.PlayerName << "'s home was taken already";
    planet.Owner = static_cast<int16_t>(slot);
    planet.Unowned = planet.Unnamed = planet.Plagued = false;
    planet.Ships = 100;
    planet.Production = 10;
    planet.Name = end_planets[home - 1].Name;
  };
  auto apply_launch = [&](OrderRecord order) {
    order.DaysLeft = order.TravelDays;
    PlanetRecord& from = planets[PlanetIndexOfId(order.From) - 1];
    EXPECT_EQ(from.Owner, order.FleetOwner) << "a launch from a planet not the owner's";
    EXPECT_LE(order.FleetShips, from.Ships) << "a launch of more ships than the planet held";
    order.Contaminated = from.Plagued;
    from.Ships = static_cast<int16_t>(from.Ships - order.FleetShips);
    EmpireRecord& owner = empires[order.FleetOwner - 1];
    owner.ShipsAvailable = static_cast<int16_t>(owner.ShipsAvailable - order.FleetShips);
    orders.push_back(order);
  };
  for (const auto& [player, joiner] : joined) {
    if (joiner->DayJoined == 1) apply_join(*joiner, 1);
  }
  for (OrderRecord order : before_day) apply_launch(order);
  empires[49].Name = "Renamed By The Sysop";

  // The day, run for real on them.
  ScratchDirectory replay;
  const std::string replay_game = replay.PathOf("game");
  for (const auto& [name, bytes] : start) WriteFixture(replay_game + "/" + name, bytes);
  WriteRecords(replay_game + "/korvae.dat", empires);
  WriteRecords(replay_game + "/korvap.dat", planets);
  WriteRecords(replay_game + "/korvao.dat", orders);
  // The messages the day found: those of the game and those sent before it.
  const std::vector<MessageLines> end_messages = Messages(Decode<MessageRecord>(end, "korvam.dat"));
  std::vector<MessageRecord> message_lines = Decode<MessageRecord>(start, "korvam.dat");
  std::multiset<std::string> sent;
  for (const Action& action : run.actions) {
    if (action.kind == Kind::Message && action.outcome != Outcome::Refused)
      sent.insert(action.text);
  }
  std::vector<MessageLines> sent_found;
  for (const MessageLines& message : end_messages) {
    if (message.size() == 1 && sent.count(message[0].Text) > 0) sent_found.push_back(message);
  }
  for (const MessageLines& message : sent_found) {
    if (message[0].Day == 1)
      message_lines.insert(message_lines.end(), message.begin(), message.end());
  }
  WriteRecords(replay_game + "/korvam.dat", message_lines);
  std::string replay_seen;
  ASSERT_EQ(RunTheDay(replay_game, replay.path, run.environment, replay_seen), 0) << replay_seen;
  DirectoryFiles expected = GameFiles(replay_game);

  // Then what came after the day.
  empires = Decode<EmpireRecord>(expected, "korvae.dat");
  planets = Decode<PlanetRecord>(expected, "korvap.dat");
  orders = Decode<OrderRecord>(expected, "korvao.dat");
  for (const auto& [player, joiner] : joined) {
    if (joiner->DayJoined == 2) apply_join(*joiner, 2);
  }
  for (OrderRecord order : after_day) apply_launch(order);
  std::vector<ResultRecord> results = Decode<ResultRecord>(expected, "korvar.dat");
  std::set<int> deleting;
  for (const Action& action : run.actions) {
    if (action.kind == Kind::DeleteResults && action.outcome == Outcome::Committed)
      deleting.insert(action.empire);
    if (action.kind == Kind::DeleteResults && action.outcome == Outcome::InDoubt) {
      // Deleted when the files show none of that empire's results left.
      bool any_left = false;
      for (const ResultRecord& result : Decode<ResultRecord>(end, "korvar.dat")) {
        any_left = any_left || ResultVisibleToEmpire(result, action.empire);
      }
      if (!any_left) deleting.insert(action.empire);
    }
  }
  std::vector<ResultRecord> kept;
  for (ResultRecord result : results) {
    for (int empire : deleting) {
      if (std::abs(result.Attacker) == empire) result.Attacker = static_cast<int16_t>(-empire);
      if (std::abs(result.Defender) == empire) result.Defender = static_cast<int16_t>(-empire);
    }
    if (result.Attacker > 0 || result.Defender > 0) kept.push_back(result);
  }
  EXPECT_EQ(EncodeRecords(kept), EncodeRecords(Decode<ResultRecord>(end, "korvar.dat")))
      << "the results are not those of the deletions applied one after another";

  // The settings each call left, where known.
  for (const auto& [empire, expert] : run.expert) {
    if (expert) empires[empire - 1].ExpertMode = *expert;
  }
  for (const auto& [player, joiner] : joined)
    empires[joiner->EmpireNumber - 1].ExpertMode = joiner->ExpertMode;

  // Now the comparison, record by record. The day a caller was last on
  // depends on when each call began; it is one of the two days.
  for (size_t e = 0; e < empires.size(); ++e) {
    EmpireRecord want = empires[e];
    EmpireRecord got = end_empires[e];
    EXPECT_TRUE(got.LastDayOn == want.LastDayOn ||
                (!got.SlotFree && (got.LastDayOn == 1 || got.LastDayOn == 2)))
        << "empire " << e + 1 << " last on day " << got.LastDayOn;
    got.LastDayOn = want.LastDayOn;
    if (!run.expert.count(static_cast<int>(e + 1)) || !run.expert[static_cast<int>(e + 1)])
      got.ExpertMode = want.ExpertMode;
    EXPECT_EQ(Encoded(got), Encoded(want))
        << "empire " << e + 1 << " (" << end_empires[e].Name << "): ships "
        << end_empires[e].ShipsAvailable << " against " << want.ShipsAvailable << ", planets "
        << end_empires[e].PlanetsOwned << " against " << want.PlanetsOwned;
  }
  int planet_mismatches = 0;
  for (size_t p = 0; p < planets.size(); ++p) {
    if (Encoded(planets[p]) != Encoded(end_planets[p]) && ++planet_mismatches <= 10) {
      ADD_FAILURE() << "planet " << planets[p].Id << ": " << end_planets[p].Ships
                    << " ships of empire " << end_planets[p].Owner << ", against "
                    << planets[p].Ships << " of empire " << planets[p].Owner;
    }
  }
  EXPECT_EQ(planet_mismatches, 0);
  // Every fleet in flight, in order: ships in flight per empire included.
  const std::vector<OrderRecord>& want_orders = orders;
  const std::vector<OrderRecord>& got_orders = end_orders;
  EXPECT_EQ(want_orders.size(), got_orders.size());
  EXPECT_TRUE(EncodeRecords(want_orders) == EncodeRecords(got_orders))
      << "the fleets in flight differ";
  // Ships on planets plus in flight, per empire.
  std::map<int, long> want_ships, got_ships;
  for (const PlanetRecord& planet : planets) want_ships[planet.Owner] += planet.Ships;
  for (const PlanetRecord& planet : end_planets) got_ships[planet.Owner] += planet.Ships;
  for (const OrderRecord& order : want_orders) want_ships[order.FleetOwner] += order.FleetShips;
  for (const OrderRecord& order : end_orders) got_ships[order.FleetOwner] += order.FleetShips;
  EXPECT_EQ(want_ships, got_ships) << "ships on planets plus in flight, per empire";

  // Messages: those of the game the day kept, in their order, then every
  // message sent, once.
  const std::vector<MessageLines> want_messages =
      Messages(Decode<MessageRecord>(expected, "korvam.dat"));
  std::multiset<std::string> want_keys, got_keys;
  for (const MessageLines& message : want_messages) want_keys.insert(MessageKey(message));
  for (const MessageLines& message : end_messages) got_keys.insert(MessageKey(message));
  std::multiset<std::string> sent_committed;
  for (const Action& action : run.actions) {
    if (action.kind == Kind::Message && action.outcome == Outcome::Committed)
      sent_committed.insert(action.text);
  }
  std::multiset<std::string> sent_seen;
  for (const MessageLines& message : sent_found) sent_seen.insert(message[0].Text);
  for (const MessageLines& message : sent_found) {
    if (message[0].Day == 2) want_keys.insert(MessageKey(message));
    // Each as its sender wrote it.
    for (const Action& action : run.actions) {
      if (action.kind != Kind::Message || action.text != message[0].Text) continue;
      const int sender = action.empire > 0 ? action.empire
                         : joined.count("Newcomer " + std::to_string(action.node + 1))
                             ? joined["Newcomer " + std::to_string(action.node + 1)]->EmpireNumber
                             : -1;
      const MessageRecord& line = message[0];
      EXPECT_TRUE(line.Sender == sender && line.Receiver == action.receiver && line.FirstLine &&
                  line.LastLine && !line.Deleted && (line.Day == 1 || line.Day == 2))
          << "\"" << line.Text << "\" from " << line.Sender << " to " << line.Receiver << " on day "
          << line.Day;
    }
  }
  for (const std::string& text : sent) {
    EXPECT_LE(sent_seen.count(text), 1u) << "\"" << text << "\" twice";
    if (sent_committed.count(text) == 0) {
      killed_action = sent_seen.count(text) ? "a message, committed" : "a message, not committed";
    }
  }
  for (const std::string& text : sent_committed) {
    EXPECT_EQ(sent_seen.count(text), 1u)
        << "message \"" << text << "\" is in the files " << sent_seen.count(text) << " times";
  }
  EXPECT_TRUE(want_keys == got_keys)
      << "the message file holds " << got_keys.size() << " messages against " << want_keys.size();
  // The old messages keep their order.
  std::vector<std::string> want_old, got_old;
  for (const MessageLines& message : want_messages) {
    if (!(message.size() == 1 && sent.count(message[0].Text) > 0))
      want_old.push_back(MessageKey(message));
  }
  for (const MessageLines& message : end_messages) {
    if (!(message.size() == 1 && sent.count(message[0].Text) > 0))
      got_old.push_back(MessageKey(message));
  }
  size_t first_difference = 0;
  while (first_difference < std::min(want_old.size(), got_old.size()) &&
         want_old[first_difference] == got_old[first_difference]) {
    ++first_difference;
  }
  EXPECT_TRUE(want_old == got_old)
      << "the game's messages are out of order from message " << first_difference << " of "
      << want_old.size() << " (" << got_old.size() << " in the file)";

  for (const char* name : {"korvadat.txt", "korvaps.dat", "korvaes.dat", "kvrank.txt"}) {
    EXPECT_TRUE(expected[name] == end.at(name))
        << name << " differs from the day run on the same game";
  }

  std::printf(
      "[stress] %d calls: %d launches committed, %d refused, %d joins, %d messages, %d results "
      "deletions, "
      "%zu settings checked; the kill: %s\n",
      total_calls, committed_launches, refused, joins, messages, deletions, run.expert.size(),
      killed_action.c_str());
  for (const auto& [why, count] : refusals)
    std::printf("[stress]   %d launches refused: %s\n", count, why.c_str());
}

}  // namespace
