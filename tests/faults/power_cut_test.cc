// The power goes at every point of a game day (dailyexec on the largest
// game) and of a launch (a known player's call): the run is recorded system
// call by system call (sync_recorder.cc), and for each cut the game
// directory is rebuilt as the disk may hold it then (power_cut.h: data only
// as far as its last sync, entries only once their folder was synced, and
// the worst of what was not). The next program, which completes a change a
// journal holds, must then find the game as before the run or as after it.
//
// Unlike a kill, a power cut loses what the page cache held: these tests
// see a sync that is missing or comes too late. `make test` tries a sample
// of the cuts, `make faults` (KORVANE_FAULTS=full) every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/faults/power_cut.h"
#include "tests/programs/gameplay_fixture.h"
#include "tests/programs/largest_game.h"

namespace {

bool FullRun() {
  const char* mode = std::getenv("KORVANE_FAULTS");
  return mode != nullptr && std::string(mode) == "full";
}

using Environment = std::vector<std::pair<std::string, std::string>>;

// The run's records; `run` starts the program with the environment given.
std::vector<SyncRecord> Recorded(const ScratchDirectory& game,
                                 const std::function<void(const Environment&)>& run) {
  ScratchDirectory logs;
  const std::string log = logs.PathOf("calls.log");
  run({{"LD_PRELOAD", KORVANE_SYNC_RECORDER}, {"KORVANE_RECORD_DIR", game.path}, {"KORVANE_RECORD_LOG", log}});
  std::vector<SyncRecord> records;
  EXPECT_TRUE(DecodeSyncLog(ReadFileText(log), &records)) << "the log ends inside a record";
  return records;
}

size_t HashOf(const FolderFiles& files) {
  size_t hash = 0;
  for (const auto& [name, bytes] : files) {
    hash = hash * 1000003 ^ std::hash<std::string>{}(name);
    hash = hash * 1000003 ^ std::hash<std::string>{}(bytes);
  }
  return hash;
}

// The cuts to try: every one in a full run, else about `sample` of them
// spread over the run, the last always.
std::vector<size_t> Cuts(size_t steps, size_t sample) {
  std::vector<size_t> cuts;
  const size_t step = FullRun() || steps + 1 <= sample ? 1 : (steps + 1) / sample;
  for (size_t cut = 0; cut <= steps; cut += step) cuts.push_back(cut);
  if (cuts.back() != steps) cuts.push_back(steps);
  return cuts;
}

struct Tally {
  const char* what;
  size_t steps = 0;
  size_t cuts = 0;
  size_t states = 0;  // distinct folders rebuilt
  size_t equal = 0;   // the next program found the game as a kill could leave it
  std::map<std::string, size_t> found{};  // how, by kind
};

void Print(const Tally& t) {
  std::string kinds;
  for (const auto& [kind, count] : t.found) kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(count);
  std::printf("[power cut] %s: %zu recorded steps, %zu cuts tried, %zu states rebuilt;"
              " once the next program ran, %zu of %zu as before or as after a change (%s)\n",
              t.what, t.steps, t.cuts, t.states, t.equal, t.states, kinds.c_str());
  std::fflush(stdout);
}

// What the next program made of the folder rebuilt in the game directory:
// whether it ran, the game's files then, and how to count the outcome (it
// found the change not made, made, or to be completed, say).
struct NextRun {
  bool ran = false;
  DirectoryFiles files;
  std::string kind;
  std::string detail;  // how the game differs from after the run
};
using NextProgram = std::function<NextRun()>;

// Every state of every cut, once: rebuilt in the game directory, then the
// next program runs. The game must then be as it is after a kill at the
// same cut or before it, and the next program: a power cut may lose what
// was not synced, but never leave a change half made. (A run that makes one
// change, such as a game day, has two such games only: before and after.)
void TryEveryCut(const ScratchDirectory& game, const PowerCutModel& model, size_t sample, Tally& tally,
                 const NextProgram& next) {
  tally.steps = model.Steps();
  // What kills leave, cut by cut, and the games they come to.
  std::vector<size_t> kill_games;
  std::map<size_t, size_t> recovered;  // a kill's folder, the game it comes to
  for (size_t cut = 0; cut <= model.Steps(); ++cut) {
    const FolderFiles killed = model.KillStateAt(cut);
    auto [known, fresh] = recovered.emplace(HashOf(killed), 0);
    if (fresh) {
      RestoreFiles(game, killed);
      const NextRun run = next();
      EXPECT_TRUE(run.ran) << tally.what << ": killed after step " << cut;
      known->second = HashOf(run.files);
    }
    kill_games.push_back(known->second);
  }
  std::set<size_t> seen;
  int reported = 0;
  for (size_t cut : Cuts(model.Steps(), sample)) {
    ++tally.cuts;
    const std::set<size_t> whole(kill_games.begin(), kill_games.begin() + static_cast<long>(cut) + 1);
    for (const FolderFiles& state : model.StatesAt(cut)) {
      if (!seen.insert(HashOf(state)).second) continue;
      ++tally.states;
      RestoreFiles(game, state);
      const NextRun run = next();
      if (run.ran && whole.contains(HashOf(run.files))) {
        ++tally.equal;
        ++tally.found[run.kind];
      } else if (++reported <= 5) {
        std::string names;
        for (const auto& [name, bytes] : state) names += " " + name + "(" + std::to_string(bytes.size()) + ")";
        ADD_FAILURE() << tally.what << ", cut after step " << cut << " of " << model.Steps() << ": "
                      << (run.ran ? "the game is as no kill leaves it (" : "the next program failed (")
                      << run.detail << ")"
                      << "\n  the state rebuilt:" << names;
      }
    }
  }
  Print(tally);
  EXPECT_EQ(tally.equal, tally.states);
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

ProgramRun Dailyexec(const ScratchDirectory& dir, const Environment& extra = {}) {
  RunRequest request;
  request.environment = {{"KORVANE_SEED", "424242"}};
  request.environment.insert(request.environment.end(), extra.begin(), extra.end());
  request.timeout_seconds = 60;
  return RunProgram(ProgramPath("dailyexec"), dir.path, request);
}

SyncRecord Step(RecordKind kind, const std::string& name, uint64_t inode, const std::string& bytes = "",
                const std::string& to = "") {
  SyncRecord r;
  r.kind = kind;
  r.name = name;
  r.to = to;
  r.inode = inode;
  r.bytes = bytes;
  return r;
}

// The model itself, on the classic replacement of a file: written under a
// temporary name, renamed over the old one.
TEST(PowerCutModel, OnlyWhatWasSyncedIsSure) {
  const FolderFiles before{{"a", "old"}};
  std::vector<SyncRecord> run = {Step(RecordKind::Initial, "a", 1), Step(RecordKind::Create, "a.tmp", 2),
                                 Step(RecordKind::Write, "", 2, "new!"),
                                 Step(RecordKind::Rename, "a.tmp", 2, "", "a")};
  auto has = [](const std::vector<FolderFiles>& states, const FolderFiles& state) {
    return std::find(states.begin(), states.end(), state) != states.end();
  };
  // Nothing synced: the rename may have reached the disk without the data.
  const std::vector<FolderFiles> unsynced = PowerCutModel(before, run).StatesAt(3);
  EXPECT_TRUE(has(unsynced, {{"a", ""}}));
  EXPECT_TRUE(has(unsynced, {{"a", "old"}}));
  EXPECT_TRUE(has(unsynced, {{"a", "new!"}}));
  EXPECT_TRUE(has(PowerCutModel(before, run).StatesAt(2), {{"a", "old"}, {"a.tmp", "ne"}}));  // torn

  // The data synced before the rename, the folder after it: one state.
  run.insert(run.begin() + 3, Step(RecordKind::Sync, "", 2));
  run.push_back(Step(RecordKind::FolderSync, "", 0));
  const PowerCutModel synced(before, run);
  EXPECT_EQ(synced.StatesAt(synced.Steps()), (std::vector<FolderFiles>{{{"a", "new!"}}}));
  // Before the folder's sync the rename may or may not be there, but the
  // file under either name is whole.
  for (const FolderFiles& state : synced.StatesAt(synced.Steps() - 1)) {
    EXPECT_TRUE(state == FolderFiles({{"a", "new!"}}) || state.at("a") == "old") << state.begin()->second;
  }
}

TEST(PowerCut, AGameDayIsAsBeforeOrAsAfterWhereverThePowerGoes) {
  ScratchDirectory dir;
  ASSERT_EQ(CreateLargestGame(dir).exit_code, 0);
  const DirectoryFiles due = FilesOf(dir);
  const std::vector<SyncRecord> records =
      Recorded(dir, [&](const Environment& recorder) { EXPECT_EQ(Dailyexec(dir, recorder).exit_code, 0); });
  const DirectoryFiles after = FilesOf(dir);
  ASSERT_TRUE(after.at("korvadat.txt").starts_with("2\r\n"));
  const PowerCutModel model(due, records);
  ASSERT_GT(model.Steps(), 0u);

  Tally tally{"a game day"};
  TryEveryCut(dir, model, 12, tally, [&] {
    // From before, the next run does the day; from after, nothing is due.
    const ProgramRun next = Dailyexec(dir);
    const DirectoryFiles now = FilesOf(dir);
    const bool day_done = next.out.find("You are NOT the first person on today") != std::string::npos;
    const std::string kind = day_done ? "found as after" : "found as before, the day done then";
    // One change: whatever the cut, the game ends as after the day.
    return NextRun{next.exit_code == 0 && now == after, now, kind,
                   "exit " + std::to_string(next.exit_code) + "," + Differences(now, after)};
  });
}

TEST(PowerCut, ALaunchIsKeptWholeOrNotAtAllWhereverThePowerGoes) {
  GameplayGame game;
  game.Write();
  const DirectoryFiles before = FilesOf(game.dir);
  const std::vector<SyncRecord> records = Recorded(game.dir, [&](const Environment& recorder) {
    RunRequest request;
    request.steps = KnownPlayerCall({{"Main command", "l;aa;ab;25\r"}});
    request.environment = recorder;
    request.timeout_seconds = 20;
    EXPECT_EQ(RunProgram(ProgramPath("gameplay"), game.dir.path, request).exit_code, 0);
  });
  const DirectoryFiles after = FilesOf(game.dir);
  ASSERT_EQ(game.SavedOrders().size(), 1u);
  const PowerCutModel model(before, records);

  Tally tally{"a launch"};
  TryEveryCut(game.dir, model, 12, tally, [&] {
    // The game day is not due: dailyexec only takes the game over, and
    // completes a change left committed.
    const ProgramRun next = Dailyexec(game.dir);
    const DirectoryFiles now = FilesOf(game.dir);
    const std::string kind = now == before  ? "as before"
                             : now == after ? "as after"
                                            : "as after an earlier change of the call";
    return NextRun{next.exit_code == 0, now, kind,
                   "exit " + std::to_string(next.exit_code) + ", against after:" + Differences(now, after)};
  });
}

}  // namespace
