// dailyexec on the largest game, stopped at every point where it changes a
// file: killed (SIGKILL) at each write, rename, unlink and sync in turn and at
// random moments, told to end (SIGTERM, SIGHUP) at each of them, and with the
// disk filling up at each write and sync. After every stopped run the next
// run goes ahead undisturbed, and the game directory must then equal, byte
// for byte and file for file, the one a clean run from the same seed leaves:
// the day counted once, no order resolved twice or lost, no result twice, no
// temporary left behind.
//
// The system calls are counted and faulted by fault_shim.cc, loaded with
// LD_PRELOAD. `make test` runs a sample of the points, `make faults`
// (KORVANE_FAULTS=full) every one and 400 random kills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/fault_injection.h"
#include "tests/harness/spawned_program.h"
#include "tests/programs/largest_game.h"

namespace {

using Clock = std::chrono::steady_clock;
bool FullRun() {
  const char* mode = std::getenv("KORVANE_FAULTS");
  return mode != nullptr && std::string(mode) == "full";
}

pid_t StartDailyexec(const std::string& directory, const Environment& extra,
                     const std::vector<std::string>& options = {}) {
  std::vector<std::string> settings;
  for (char** entry = environ; *entry; ++entry) {
    std::string setting = *entry;
    bool replaced = setting.starts_with("KORVANE_SEED=");
    for (const auto& [name, value] : extra) replaced = replaced || setting.starts_with(name + "=");
    if (!replaced) settings.push_back(setting);
  }
  settings.push_back("KORVANE_SEED=424242");
  for (const auto& [name, value] : extra) settings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& setting : settings) envp.push_back(setting.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv = {ProgramPath("dailyexec")};
  argv.insert(argv.end(), options.begin(), options.end());
  return SpawnProgram({.argv = argv, .directory = directory, .envp = envp.data()});
}

// 128 + the signal's number when a signal ended it.
int WaitFor(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunDailyexec(const std::string& directory, const Environment& extra = {},
                 const std::vector<std::string>& options = {}) {
  return WaitFor(StartDailyexec(directory, extra, options));
}

std::string Differences(const DirectoryFiles& now, const DirectoryFiles& wanted) {
  std::string text;
  for (const auto& [name, bytes] : wanted) {
    auto found = now.find(name);
    if (found == now.end()) {
      text += " missing " + name;
    } else if (found->second != bytes) {
      text += " differs " + name;
    }
  }
  for (const auto& [name, bytes] : now) {
    if (!wanted.contains(name)) text += " extra " + name;
  }
  return text;
}

// The largest game with its day due, and what one clean run makes of it.
struct Reference {
  ScratchDirectory dir;
  DirectoryFiles due;
  DirectoryFiles after;
  long calls = 0;  // counted system calls of a clean run
  double run_ms = 0;
};

// The counted calls of an undisturbed run in the directory.
long CountedCalls(const ScratchDirectory& dir, int* exit_code) {
  return CountFaultCalls(dir.path, [&](const Environment& counting) {
    *exit_code = RunDailyexec(dir.path, counting);
  });
}

Reference& TheReference() {
  static Reference r;
  static const bool made = [] {
    EXPECT_EQ(CreateLargestGame(r.dir).exit_code, 0);
    r.due = FilesOf(r.dir);
    const auto start = Clock::now();
    int exit_code = -1;
    r.calls = CountedCalls(r.dir, &exit_code);
    r.run_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_EQ(exit_code, 0);
    r.after = FilesOf(r.dir);
    EXPECT_TRUE(ReadFileText(r.dir.PathOf("korvadat.txt")).starts_with("2\r\n"));
    return true;
  }();
  (void)made;
  return r;
}

struct Tally {
  const char* what;
  int runs = 0;
  int equal = 0;
  int before = 0;     // the stopped run left the game as it was
  int finished = 0;   // it left the day complete
  int journal = 0;    // it left a committed change for the next run
};

void Print(const Tally& tally) {
  std::printf("[faults] %-34s runs %4d, outcome equal to the clean run %4d"
              " (left as before %d, complete %d, completed from the journal %d)\n",
              tally.what, tally.runs, tally.equal, tally.before, tally.finished, tally.journal);
  std::fflush(stdout);
}

// After a stopped run: notes what it left, runs dailyexec again and compares.
void CheckNextRun(Reference& r, Tally& tally, const std::string& label) {
  ++tally.runs;
  if (PathExists(r.dir.PathOf("korvane.jnl"))) {
    ++tally.journal;
  } else if (ReadFileText(r.dir.PathOf("korvadat.txt")).starts_with("2\r\n")) {
    ++tally.finished;
  } else {
    ++tally.before;
  }
  const int next = RunDailyexec(r.dir.path);
  const DirectoryFiles now = FilesOf(r.dir);
  if (next == 0 && now == r.after) {
    ++tally.equal;
  } else {
    ADD_FAILURE() << label << ": next run exit " << next << "," << Differences(now, r.after);
  }
}

// The points to try: every one in a full run, else about `sample` of them
// spread over the run (the first and last always).
std::vector<long> Points(long count, long sample) {
  std::vector<long> points;
  const long step = FullRun() || count <= sample ? 1 : count / sample;
  for (long at = 1; at <= count; at += step) points.push_back(at);
  if (points.empty() || points.back() != count) points.push_back(count);
  return points;
}

TEST(DailyexecFaults, KilledAtEverySystemCallThatChangesAFile) {
  Reference& r = TheReference();
  ASSERT_GT(r.calls, 0);
  Tally tally{"SIGKILL at a write/rename/sync"};
  for (long at : Points(r.calls, 40)) {
    RestoreFiles(r.dir, r.due);
    EXPECT_EQ(RunDailyexec(r.dir.path, Fault("kill", at)), 128 + SIGKILL) << "call " << at;
    CheckNextRun(r, tally, "killed at call " + std::to_string(at));
  }
  Print(tally);
  std::printf("[faults] a clean run makes %ld counted calls in %.1f ms\n", r.calls, r.run_ms);
}

// The program that completes a committed change can be killed too: at each
// of its own calls. The one after it completes the change.
TEST(DailyexecFaults, ACompletionKilledAtEverySystemCallIsCompletedByTheNext) {
  Reference& r = TheReference();
  DirectoryFiles committed;
  for (long at = 1; at <= r.calls && committed.empty(); ++at) {
    RestoreFiles(r.dir, r.due);
    RunDailyexec(r.dir.path, Fault("kill", at));
    if (PathExists(r.dir.PathOf("korvane.jnl"))) committed = FilesOf(r.dir);
  }
  ASSERT_FALSE(committed.empty()) << "no kill left a committed change";
  int exit_code = -1;
  const long calls = CountedCalls(r.dir, &exit_code);
  ASSERT_EQ(exit_code, 0);
  Tally tally{"SIGKILL while completing a change"};
  for (long at : Points(calls, 40)) {
    RestoreFiles(r.dir, committed);
    EXPECT_EQ(RunDailyexec(r.dir.path, Fault("kill", at)), 128 + SIGKILL) << "call " << at;
    CheckNextRun(r, tally, "completion killed at call " + std::to_string(at));
  }
  Print(tally);
}

TEST(DailyexecFaults, KilledAtRandomMoments) {
  Reference& r = TheReference();
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> moment(0, 1.5 * r.run_ms);
  Tally tally{"SIGKILL at a random moment"};
  for (int run = 0; run < (FullRun() ? 400 : 12); ++run) {
    RestoreFiles(r.dir, r.due);
    const double after_ms = moment(random);
    pid_t pid = StartDailyexec(r.dir.path, {});
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(after_ms));
    kill(pid, SIGKILL);
    WaitFor(pid);
    CheckNextRun(r, tally, "killed after " + std::to_string(after_ms) + " ms");
  }
  Print(tally);
}

// A run told to end by the terminal closing or a shutdown finishes the day
// first, and ends normally.
TEST(DailyexecFaults, HangupAndTerminateInLocalModeFinishTheDay) {
  Reference& r = TheReference();
  for (const char* action : {"term", "hup"}) {
    Tally tally{action[0] == 't' ? "SIGTERM at a write/rename/sync" : "SIGHUP at a write/rename/sync"};
    for (long at : Points(r.calls, 10)) {
      RestoreFiles(r.dir, r.due);
      EXPECT_EQ(RunDailyexec(r.dir.path, Fault(action, at)), 0) << action << " at call " << at;
      CheckNextRun(r, tally, std::string(action) + " at call " + std::to_string(at));
    }
    Print(tally);
  }
  std::mt19937 random(1990);
  std::uniform_real_distribution<double> moment(0, 1.5 * r.run_ms);
  Tally tally{"SIGTERM/SIGHUP at a random moment"};
  int early = 0;
  for (int run = 0; run < (FullRun() ? 200 : 6); ++run) {
    RestoreFiles(r.dir, r.due);
    pid_t pid = StartDailyexec(r.dir.path, {});
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(moment(random)));
    const int signal_number = run % 2 ? SIGHUP : SIGTERM;
    kill(pid, signal_number);
    const int code = WaitFor(pid);
    if (code != 0) {
      // Only a signal that comes while the program is still being loaded,
      // before its handlers are set, ends it: it has touched nothing then.
      EXPECT_EQ(code, 128 + signal_number) << "run " << run;
      EXPECT_EQ(Differences(FilesOf(r.dir), r.due), "") << "run " << run;
      ++early;
    }
    CheckNextRun(r, tally, "signal in run " + std::to_string(run));
  }
  Print(tally);
  std::printf("[faults] of them signalled before the handlers were set: %d\n", early);
}

// The disk fills up at a write or a sync; that one and every later one fail.
// The run reports the file error; the game is as it was.
TEST(DailyexecFaults, DiskFullAtEveryWriteAndSync) {
  Reference& r = TheReference();
  Tally tally{"disk full (ENOSPC) from a call on"};
  int reported = 0;
  for (long at : Points(r.calls, 20)) {
    RestoreFiles(r.dir, r.due);
    const int code = RunDailyexec(r.dir.path, Fault("enospc", at));
    // A run whose remaining calls are renames and removals only completes.
    EXPECT_TRUE(code == 2 || code == 0) << "call " << at << ": exit " << code;
    if (code == 2) ++reported;
    CheckNextRun(r, tally, "disk full from call " + std::to_string(at));
  }
  Print(tally);
  std::printf("[faults] of them ended with the file error (exit 2): %d\n", reported);
}

// The largest game, won three days ago, and dailyexec asked for a new game a
// day after a win: killed at each of the new game's system calls, it leaves
// the won game or the new one whole (the next program completing a change
// committed), never a mixture.
TEST(DailyexecFaults, ANewGameAfterTheWinKilledAtEverySystemCall) {
  ScratchDirectory dir;
  ASSERT_EQ(CreateLargestGame(dir).exit_code, 0);
  std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  empires[6].Winner = true;
  WriteRecords(dir.PathOf("korvae.dat"), empires);
  WriteGameDay(dir, 40, DateFromToday(-3));
  const std::vector<std::string> options = {"--new-game-after", "1"};
  // Each state as a plain run (which changes neither) leaves it.
  ASSERT_EQ(RunDailyexec(dir.path), 0);
  const DirectoryFiles won = FilesOf(dir);
  int exit_code = -1;
  const long calls = CountFaultCalls(dir.path, [&](const Environment& counting) {
    exit_code = RunDailyexec(dir.path, counting, options);
  });
  ASSERT_EQ(exit_code, 0);
  ASSERT_GT(calls, 0);
  ASSERT_EQ(RunDailyexec(dir.path), 0);
  const DirectoryFiles fresh = FilesOf(dir);
  ASSERT_TRUE(ReadFileText(dir.PathOf("korvadat.txt")).starts_with("1\r\n"));

  int old_games = 0, new_games = 0;
  for (long at : Points(calls, 40)) {
    RestoreFiles(dir, won);
    EXPECT_EQ(RunDailyexec(dir.path, Fault("kill", at), options), 128 + SIGKILL) << "call " << at;
    EXPECT_EQ(RunDailyexec(dir.path), 0) << "call " << at;
    const DirectoryFiles now = FilesOf(dir);
    if (now == won) {
      ++old_games;
    } else if (now == fresh) {
      ++new_games;
    } else {
      ADD_FAILURE() << "killed at call " << at << ": neither game, from the old" << Differences(now, won)
                    << "; from the new" << Differences(now, fresh);
    }
  }
  std::printf("[faults] new game killed at %ld points: the old game left %d, the new one %d\n",
              static_cast<long>(Points(calls, 40).size()), old_games, new_games);
}

}  // namespace
