// A known player's call on the largest game (200 planets, 100 empires,
// 20,000 fleets in flight, 10,000 message lines), scripted over a socket
// pair with the real gameplay: start-up to the first question, the full map,
// the fleet list answered C, and the quit with its saves. Prints the wall
// time of each, the lines sent, the door's write calls to the caller (from a
// second call traced by strace, whose slowness the times do not see) and the
// peak memory of the door.
// Goals: start-up under 20 ms, at most one write per line sent, under 8 MB.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tests/programs/largest_game.h"

namespace {

constexpr double kStartUpGoalMs = 20;
constexpr double kMemoryGoalMb = 8;
constexpr const char* kMainPrompt = "Main command<-A,B,C,F,[H],L,M,O,P,Q,R,S,T,U,V,X->?";

using Clock = BenchClock;

struct Screen {
  const char* name;
  double ms = 0;
  long lines = 0;
  long writes = 0;
};

size_t LinesIn(const std::string& text) {
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++lines;
  return lines;
}

// The door's write calls to the caller in an strace log, per screen: a
// screen ends with the write that holds its closing text.
std::vector<long> WritesPerScreen(const std::string& log, int socket_fd,
                                  const std::vector<std::string>& ends) {
  std::vector<long> counts(ends.size(), 0);
  std::ifstream trace(log);
  std::string line;
  const std::string call = "(" + std::to_string(socket_fd) + ", \"";
  size_t screen = 0;
  while (screen < ends.size() && std::getline(trace, line)) {
    if (line.find(call) == std::string::npos) continue;
    if (line.find("write") == std::string::npos && line.find("send") == std::string::npos) continue;
    ++counts[screen];
    if (line.find(ends[screen]) != std::string::npos) ++screen;
  }
  return counts;
}

// The texts that close each measured part, as strace shows them.
const std::vector<std::string> kScreenEnds = {
    "\"View Credits\\\" <Y/[N]> ",  // start-up
    "Main command<-A",              // the log-in's answers
    "abort!\\\" <Y/[N]> ",          // the map's question
    "Main command<-A",              // the map
    "Main command<-A",              // the fleet list
    "Quit\\\" <Y/[N]> ",            // the quit's question
    "Returning to",                 // the farewell
};

// One scripted call, measured from a fresh process that holds no game data
// (its memory would count into the door's peak); traced: under strace,
// logging into trace_log.
int MeasureCall(const std::string& directory, const std::string& trace_log) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 1;
  SpawnRequest request{.directory = directory, .close_in_child = {pair[1]}};
  if (!trace_log.empty()) {
    request.argv = {"/usr/bin/strace",
                    "-f",
                    "-qq",
                    "-e",
                    "trace=write,writev,sendto,sendmsg",
                    "-e",
                    "signal=none",
                    "-s",
                    "200000",
                    "-o",
                    trace_log};
  }
  request.argv.push_back(ProgramPath("gameplay"));
  request.argv.push_back("--socket-fd");
  request.argv.push_back(std::to_string(pair[0]));
  const auto start = Clock::now();
  const pid_t pid = SpawnProgram(request);
  if (pid == 0) return 1;
  close(pair[0]);
  Caller caller;
  caller.fd = pair[1];

  std::vector<Screen> screens;
  // Types each step's keys and waits for its text; the screen is what came.
  auto measure = [&](const char* name,
                     const std::vector<std::pair<std::string, std::string>>& steps) {
    Screen screen;
    screen.name = name;
    const size_t from = caller.seen.size();
    const auto began = Clock::now();
    for (const auto& [keys, then] : steps) {
      caller.Type(keys);
      if (!caller.WaitFor(then, from)) return false;
    }
    screen.ms = MsSince(began);
    screen.lines = static_cast<long>(LinesIn(caller.seen.substr(from)));
    screens.push_back(screen);
    return true;
  };

  Screen start_up;
  start_up.name = "start-up to the first question";
  if (!caller.WaitFor("\"View Credits\" <Y/[N]> ", 0)) return 2;
  start_up.ms = MsSince(start);
  start_up.lines = static_cast<long>(LinesIn(caller.seen));
  screens.push_back(start_up);
  if (!measure("log-in answers", {{"\r", "\"Review results\" <[Y]/N> "},
                                  {"n\r", "\"Review messages\" <[Y]/N> "},
                                  {"n\r", kMainPrompt}}) ||
      !measure("map question", {{"m\r", "abort!\" <Y/[N]> "}}) ||
      !measure("full map", {{"y\r", kMainPrompt}}) ||
      !measure("fleet list, C at the first page question",
               {{"f\r", "Continuous <-C,E,[M]->?"}, {"c\r", kMainPrompt}}) ||
      !measure("quit question", {{"q\r", "Quit\" <Y/[N]> "}}) ||
      !measure("quit with its saves", {{"y\r", "Returning to"}})) {
    return 2;
  }
  int status = 0;
  struct rusage usage {};
  const auto quit_start = Clock::now();
  wait4(pid, &status, 0, &usage);
  screens.back().ms += MsSince(quit_start);
  std::vector<long> writes(screens.size(), -1);
  if (!trace_log.empty()) writes = WritesPerScreen(trace_log, pair[0], kScreenEnds);
  for (size_t k = 0; k < screens.size(); ++k) {
    std::printf("%s|%f|%ld|%ld\n", screens[k].name, screens[k].ms, screens[k].lines, writes[k]);
  }
  std::printf("peak|%ld|%d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

// Runs the call in a fresh copy of this program; its report lines.
std::vector<std::string> RunCall(const std::string& directory, const std::string& trace_log) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t pid =
      SpawnProgram({.argv = {"/proc/self/exe", "--measure-call", directory, trace_log},
                    .output_fd = fds[1]});
  if (pid == 0) return {};
  close(fds[1]);
  const std::string report = ReadToEnd(fds[0]);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::vector<std::string> lines;
  for (size_t at = 0; at < report.size();) {
    const size_t end = report.find('\n', at);
    lines.push_back(report.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 4 && std::string(argv[1]) == "--measure-call") return MeasureCall(argv[2], argv[3]);
  ScratchDirectory dir;
  if (!PrepareLargestCall(dir, "bench_gameplay")) return 1;
  std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  empires[0].MapWidth = 80;
  WriteRecords(dir.PathOf("korvae.dat"), empires);

  // The game as prepared, again for the traced call.
  const DirectoryFiles prepared = FilesOf(dir);
  const std::vector<std::string> timed = RunCall(dir.path, "");
  RestoreFiles(dir, prepared);
  const bool traceable = StraceAvailable();
  const std::vector<std::string> traced =
      traceable ? RunCall(dir.path, dir.PathOf("strace.log")) : timed;
  if (timed.empty() || traced.size() != timed.size()) {
    std::fprintf(stderr, "bench_gameplay: the scripted call failed\n");
    return 1;
  }
  std::printf(
      "bench_gameplay: a known player's call on %d planets, %d empires, %d orders in flight, %d "
      "message lines\n",
      kLargestPlanets, kLargestEmpires, kLargestOrders, kLargestMessageLines);
  bool writes_met = traceable;
  double start_up_ms = -1;
  double peak_mb = 0;
  for (size_t k = 0; k < timed.size(); ++k) {
    char name[128];
    double ms = 0, unused_ms = 0;
    long lines = 0, writes = 0, unused = 0;
    long peak_kb = 0;
    if (std::sscanf(timed[k].c_str(), "peak|%ld", &peak_kb) == 1) {
      peak_mb = static_cast<double>(peak_kb) / 1024.0;
      continue;
    }
    if (std::sscanf(timed[k].c_str(), "%127[^|]|%lf|%ld|%ld", name, &ms, &lines, &unused) != 4)
      continue;
    std::sscanf(traced[k].c_str(), "%*[^|]|%lf|%ld|%ld", &unused_ms, &unused, &writes);
    if (start_up_ms < 0) start_up_ms = ms;
    if (writes > lines) writes_met = false;
    std::printf("  %-42s wall %7.2f ms, %5ld lines sent, %4ld write calls to the caller\n", name,
                ms, lines, writes);
  }
  std::printf("  peak memory of the door: %.2f MB\n", peak_mb);
  std::printf("  goals: start-up < %.0f ms: %s; at most one write per line: %s; < %.0f MB: %s\n",
              kStartUpGoalMs, start_up_ms < kStartUpGoalMs ? "met" : "MISSED",
              !traceable   ? "not measured (no strace)"
              : writes_met ? "met"
                           : "MISSED",
              kMemoryGoalMb, peak_mb < kMemoryGoalMb ? "met" : "MISSED");
  std::printf("%s", kBuildNote);
  return 0;
}
