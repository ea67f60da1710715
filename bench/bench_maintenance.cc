// One maintenance run on the largest game: 200 planets, 100 empires, 20,000
// fleets in flight, 10,000 message lines. Runs the real dailyexec on a game
// directory prepared with gameinit and filled by hand, and prints the wall
// time and the peak memory (the child's maximum resident set) of the run.
// Goals: under 50 ms and under 8 MB.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/harness/spawned_program.h"
#include "tests/programs/largest_game.h"

namespace {

constexpr int kRuns = 7;
constexpr double kTimeGoalMs = 50;
constexpr double kMemoryGoalMb = 8;

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr const char* kBuildNote = "  (a debug or sanitizer build: the goals apply to build/)\n";
#else
constexpr const char* kBuildNote = "";
#endif

struct Measured {
  double wall_ms = 0;
  double peak_mb = 0;
  int exit_code = -1;
};

// The measuring end, in a process of its own that holds no game data: the
// kernel counts the memory of the process a program is started from into the
// program's peak, so the benchmark's own data must not be in that process.
// Prints the wall time in ms, the peak resident set in kB and the exit code.
int MeasureChild(const std::string& directory) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = SpawnProgram({.argv = {ProgramPath("dailyexec")}, .directory = directory});
  if (pid == 0) return 1;
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  std::printf("%f %ld %d\n", std::chrono::duration<double, std::milli>(end - start).count(),
              usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}

// One dailyexec run in the directory, measured by a fresh copy of this
// program.
Measured RunDailyexec(const ScratchDirectory& dir) {
  Measured measured;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return measured;
  const pid_t pid = SpawnProgram({.argv = {"/proc/self/exe", "--measure-child", dir.path},
                                  .directory = dir.path,
                                  .output_fd = fds[1]});
  close(fds[1]);
  const std::string report = ReadToEnd(fds[0]);
  close(fds[0]);
  if (pid != 0) waitpid(pid, nullptr, 0);
  long peak_kb = 0;
  if (std::sscanf(report.c_str(), "%lf %ld %d", &measured.wall_ms, &peak_kb, &measured.exit_code) != 3) {
    measured.exit_code = -1;
  }
  measured.peak_mb = static_cast<double>(peak_kb) / 1024.0;
  return measured;
}

struct Summary {
  double median_ms, min_ms, peak_mb;
};

// kRuns runs, each on the directory as prepared; false when a run failed or
// did not do what `check` expects of it.
bool Measure(const ScratchDirectory& dir, const DirectoryFiles& prepared, bool (*check)(const ScratchDirectory&),
             Summary& summary) {
  std::vector<double> times;
  summary.peak_mb = 0;
  for (int run = 0; run < kRuns; ++run) {
    RestoreFiles(dir, prepared);
    Measured m = RunDailyexec(dir);
    if (m.exit_code != 0 || !check(dir)) return false;
    times.push_back(m.wall_ms);
    summary.peak_mb = std::max(summary.peak_mb, m.peak_mb);
  }
  std::sort(times.begin(), times.end());
  summary.median_ms = times[times.size() / 2];
  summary.min_ms = times.front();
  return true;
}

bool DayAdvanced(const ScratchDirectory& dir) {
  return ReadFileText(dir.PathOf("korvadat.txt")).rfind("2\r\n", 0) == 0 &&
         FileSizeOf(dir.PathOf("korvao.dat")) < FileSizeOf(dir.PathOf("korvao.dnw"));
}

bool NothingDone(const ScratchDirectory& dir) {
  return ReadFileText(dir.PathOf("korvadat.txt")).rfind("1\r\n", 0) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 3 && std::string(argv[1]) == "--measure-child") return MeasureChild(argv[2]);
  ScratchDirectory dir;
  ProgramRun init = CreateLargestGame(dir);
  if (init.exit_code != 0) {
    std::fprintf(stderr, "bench_maintenance: gameinit failed: %s%s\n", init.out.c_str(), init.err.c_str());
    return 1;
  }
  const DirectoryFiles due = FilesOf(dir);
  DirectoryFiles not_due = due;
  not_due["korvadat.txt"] = "1\r\n" + DateFromToday(0) + "\r\n";

  Summary run{}, start_up{};
  if (!Measure(dir, due, DayAdvanced, run) || !Measure(dir, not_due, NothingDone, start_up)) {
    std::fprintf(stderr, "bench_maintenance: a dailyexec run failed\n");
    return 1;
  }
  std::printf("bench_maintenance: %d planets, %d empires, %d orders in flight, %d message lines\n",
              kLargestPlanets, kLargestEmpires, kLargestOrders, kLargestMessageLines);
  std::printf("  maintenance run:      wall %6.2f ms (median of %d, best %.2f), peak memory %5.2f MB"
              "  [goal < %.0f ms, < %.0f MB: %s]\n",
              run.median_ms, kRuns, run.min_ms, run.peak_mb, kTimeGoalMs, kMemoryGoalMb,
              run.median_ms < kTimeGoalMs && run.peak_mb < kMemoryGoalMb ? "met" : "MISSED");
  std::printf("  start-up only (not due): wall %6.2f ms (median of %d, best %.2f), peak memory %5.2f MB\n",
              start_up.median_ms, kRuns, start_up.min_ms, start_up.peak_mb);
  std::printf("%s", kBuildNote);
  return 0;
}
