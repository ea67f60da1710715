// The change path on the largest game (200 planets, 100 empires, 20,000
// fleets in flight, 10,000 message lines): known players' calls over socket
// pairs with the real gameplay, launching one ship at a time.
//  - one caller: each launch's wall time, from the quantity typed to the
//    line that says when the fleet arrives (the change taken, read, checked
//    and committed in between), as median and 90th percentile;
//  - the syncs (fsync, fdatasync), bytes written and renames of one launch,
//    counted by an interposer (sync_counter.cc) over calls with and without
//    launches;
//  - its floor, measured in the same run: the same bytes written to a file
//    in the game directory with the same number of syncs and renames;
//  - eight callers typing their quantities at the same moment, round after
//    round: the time each waits for its line, 99th percentile.
// Goals: a launch at most 1 ms median and at most 2 syncs; eight together
// served within 20 ms at the 99th percentile.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tests/programs/largest_game.h"

namespace {

constexpr double kLaunchGoalMs = 1;
constexpr double kSyncGoal = 2;
constexpr double kTogetherGoalMs = 20;
constexpr int kNodes = 8;
constexpr int kLaunches = 101;
constexpr int kCountedLaunches = 20;
constexpr int kRounds = 25;
constexpr const char* kMainPrompt = "Main command<";

using Clock = BenchClock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// One known player's call.
struct Call : Caller {
  pid_t pid = 0;
  size_t from = 0;
  int empire = 0;

  // Reads until `text` appears past the last text found; false on the
  // line's end or after ten seconds.
  bool WaitFor(const std::string& text) {
    if (!Caller::WaitFor(text, from)) return false;
    from = seen.find(text, from) + text.size();
    return true;
  }

  // Up to the quantity's question of a launch of the empire's first planet.
  bool StartLaunch() {
    Type("l\r");
    if (!WaitFor("Launch From?")) return false;
    Type(PlanetIdOf(2 * empire - 1) + "\r");
    if (!WaitFor("Launch To  ?")) return false;
    Type(PlanetIdOf(1 + (empire * 37) % kLargestPlanets) + "\r");
    return WaitFor("Qty,0 aborts");
  }
};

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> lines;
  for (char** entry = environ; *entry != nullptr; ++entry) lines.emplace_back(*entry);
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

// A call of Player `empire`, at the main menu; the fd is -1 when it failed.
Call StartCall(const std::string& game, int empire,
               const std::vector<std::string>& extra_environment = {}) {
  Call call;
  call.empire = empire;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return call;
  const std::string drop_file = game + "/node" + std::to_string(empire) + ".inf";
  WriteFixture(drop_file, "Player " + std::to_string(empire) + "\r\n38400\r\n1\r\n3600\r\n");
  std::vector<std::string> environment = EnvironmentWith(extra_environment);
  std::vector<char*> envp;
  for (std::string& line : environment) envp.push_back(line.data());
  envp.push_back(nullptr);
  call.pid = SpawnProgram({.argv = {ProgramPath("gameplay"), "--game-dir", game, "--user-info",
                                    drop_file, "--socket-fd", std::to_string(pair[0])},
                           .directory = game,
                           .envp = envp.data(),
                           .close_in_child = {pair[1]}});
  close(pair[0]);
  call.fd = pair[1];
  if (call.pid == 0 || !call.WaitFor("\"View Credits\" <Y/[N]> ")) return Call{};
  call.Type("\r");
  if (!call.WaitFor("\"Review results\" <[Y]/N> ")) return Call{};
  call.Type("n\r");
  if (!call.WaitFor("\"Review messages\" <[Y]/N> ")) return Call{};
  call.Type("n\r");
  if (!call.WaitFor(kMainPrompt)) return Call{};
  return call;
}

bool EndCall(Call& call) {
  call.Type("q\r");
  bool ok = call.WaitFor("Quit\" <Y/[N]> ");
  call.Type("y\r");
  ok = ok && call.WaitFor("Returning to");
  while (call.ReadSome(5000)) {
  }
  close(call.fd);
  int status = 0;
  waitpid(call.pid, &status, 0);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const size_t at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

struct Counts {
  double syncs = -1, bytes = -1, renames = -1;
};

// Syncs, bytes and renames of a call that launches `launches` times.
bool CountCall(const std::string& game, int launches, const std::string& count_file,
               Counts& counts) {
  Call call = StartCall(
      game, 9, {"LD_PRELOAD=" KORVANE_SYNC_COUNTER, "KORVANE_SYNC_COUNT_FILE=" + count_file});
  if (call.fd < 0) return false;
  for (int k = 0; k < launches; ++k) {
    if (!call.StartLaunch()) return false;
    call.Type("1\r");
    if (!call.WaitFor("will arrive in") || !call.WaitFor(kMainPrompt)) return false;
  }
  if (!EndCall(call)) return false;
  long syncs = 0, renames = 0;
  long long bytes = 0;
  const std::string text = ReadFileText(count_file);
  if (std::sscanf(text.c_str(), "%ld %lld %ld", &syncs, &bytes, &renames) != 3) return false;
  counts = {static_cast<double>(syncs), static_cast<double>(bytes), static_cast<double>(renames)};
  unlink(count_file.c_str());
  return true;
}

// The same bytes, syncs and renames as one launch, by this program itself.
double FloorMs(const std::string& game, const Counts& launch) {
  const std::string path = game + "/floor.tmp", other = game + "/floor.dat";
  const std::string bytes(static_cast<size_t>(std::max(0.0, launch.bytes)), 'f');
  const int syncs = static_cast<int>(launch.syncs + 0.5),
            renames = static_cast<int>(launch.renames + 0.5);
  std::vector<double> times;
  for (int k = 0; k < kLaunches; ++k) {
    const auto start = Clock::now();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -1;
    for (int s = 0; s < syncs; ++s) fdatasync(fd);
    close(fd);
    for (int r = 0; r < renames; ++r) {
      if (rename(r % 2 ? other.c_str() : path.c_str(), r % 2 ? path.c_str() : other.c_str()) != 0)
        return -1;
    }
    times.push_back(MsBetween(start, Clock::now()));
  }
  unlink(path.c_str());
  unlink(other.c_str());
  return Percentile(times, 0.5);
}

}  // namespace

int main() {
  ScratchDirectory dir;
  if (!PrepareLargestCall(dir, "bench_change")) return 1;
  // Expert players (no menus between commands), their totals as a day leaves them.
  std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  const std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"));
  for (EmpireRecord& empire : empires) {
    empire.ExpertMode = true;
    empire.AnsiMode = false;
    empire.ShipsAvailable = empire.PlanetsOwned = empire.DailyProduction = 0;
    for (const PlanetRecord& planet : planets) {
      if (planet.Owner != empire.EmpireNumber) continue;
      empire.ShipsAvailable = static_cast<int16_t>(empire.ShipsAvailable + planet.Ships);
      empire.DailyProduction = static_cast<int16_t>(empire.DailyProduction + planet.Production);
      ++empire.PlanetsOwned;
    }
  }
  WriteRecords(dir.PathOf("korvae.dat"), empires);

  // One caller, launch after launch.
  std::vector<double> launch_ms;
  {
    Call call = StartCall(dir.path, 1);
    if (call.fd < 0) {
      std::fprintf(stderr, "bench_change: the call did not reach the main menu\n");
      return 1;
    }
    for (int k = 0; k < kLaunches + 5; ++k) {
      if (!call.StartLaunch()) return 2;
      const auto start = Clock::now();
      call.Type("1\r");
      if (!call.WaitFor("will arrive in")) return 2;
      const auto done = Clock::now();
      if (!call.WaitFor(kMainPrompt)) return 2;
      if (k >= 5) launch_ms.push_back(MsBetween(start, done));  // after a few to warm up
    }
    if (!EndCall(call)) return 2;
  }

  // What one launch writes and syncs: a call with launches against one without.
  Counts without, with;
  const bool counted = CountCall(dir.path, 0, dir.PathOf("counts.txt"), without) &&
                       CountCall(dir.path, kCountedLaunches, dir.PathOf("counts.txt"), with);
  Counts per_launch;
  if (counted) {
    per_launch.syncs = (with.syncs - without.syncs) / kCountedLaunches;
    per_launch.bytes = (with.bytes - without.bytes) / kCountedLaunches;
    per_launch.renames = (with.renames - without.renames) / kCountedLaunches;
  }
  const double floor_ms = counted ? FloorMs(dir.path, per_launch) : -1;

  // Eight callers, their quantities typed at the same moment.
  std::vector<Call> calls;
  for (int n = 1; n <= kNodes; ++n) {
    calls.push_back(StartCall(dir.path, 10 + n));
    if (calls.back().fd < 0) {
      std::fprintf(stderr, "bench_change: call %d did not reach the main menu\n", n);
      return 1;
    }
  }
  std::vector<double> together_ms;
  for (int round = 0; round < kRounds; ++round) {
    for (Call& call : calls) {
      if (!call.StartLaunch()) return 3;
    }
    const auto start = Clock::now();
    for (Call& call : calls) call.Type("1\r");
    // Every call read as its line comes: poll over all of them.
    std::vector<bool> served(calls.size(), false);
    size_t left = calls.size();
    while (left > 0) {
      std::vector<pollfd> fds;
      for (const Call& call : calls) fds.push_back({call.fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), 10000) <= 0) return 3;
      const auto now = Clock::now();
      for (size_t k = 0; k < calls.size(); ++k) {
        if (!(fds[k].revents & POLLIN) || served[k]) continue;
        if (!calls[k].ReadSome(0)) return 3;
        if (calls[k].seen.find("will arrive in", calls[k].from) != std::string::npos) {
          served[k] = true;
          --left;
          together_ms.push_back(MsBetween(start, now));
        }
      }
    }
    for (Call& call : calls) {
      if (!call.WaitFor("will arrive in") || !call.WaitFor(kMainPrompt)) return 3;
    }
  }
  for (Call& call : calls) EndCall(call);

  const double median = Percentile(launch_ms, 0.5);
  const double p99 = Percentile(together_ms, 0.99);
  std::printf(
      "bench_change: launches on %d planets, %d empires, %d orders in flight, %d message lines\n",
      kLargestPlanets, kLargestEmpires, kLargestOrders, kLargestMessageLines);
  std::printf("  one caller, %d launches: median %.3f ms, 90th percentile %.3f ms\n", kLaunches,
              median, Percentile(launch_ms, 0.9));
  if (counted) {
    std::printf("  one launch: %.1f syncs, %.0f bytes written, %.1f renames\n", per_launch.syncs,
                per_launch.bytes, per_launch.renames);
    std::printf("  floor (those bytes, syncs and renames alone): median %.3f ms\n", floor_ms);
  } else {
    std::printf("  syncs: not counted (the interposer gave no count)\n");
  }
  std::printf(
      "  %d callers together, %d rounds: median %.3f ms, 99th percentile %.3f ms, longest %.3f "
      "ms\n",
      kNodes, kRounds, Percentile(together_ms, 0.5), p99, Percentile(together_ms, 1.0));
  std::printf("  floor of %d changes one after another: %.3f ms\n", kNodes, kNodes * floor_ms);
  std::printf(
      "  goals: launch median <= %.0f ms: %s; <= %.0f syncs: %s; %d together p99 <= %.0f ms: %s\n",
      kLaunchGoalMs, median <= kLaunchGoalMs ? "met" : "MISSED", kSyncGoal,
      !counted                        ? "not measured"
      : per_launch.syncs <= kSyncGoal ? "met"
                                      : "MISSED",
      kNodes, kTogetherGoalMs, p99 <= kTogetherGoalMs ? "met" : "MISSED");
  std::printf("%s", kBuildNote);
  return 0;
}
