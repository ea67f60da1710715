// The maintenance program on the largest game (200 planets, 100 empires,
// 20,000 fleets in flight, 10,000 message lines), each figure beside its
// floor measured in the same run, the two taken in turn:
//   - the game day against a program that reads and writes as many bytes of
//     the same files, with as many syncs and renames, on the same file
//     system (the run's file work read from strace);
//   - a start-up when no day is due against /bin/true;
//   - the game day at five times the orders (100,000): its peak memory, and
//     its time against the time at 20,000 (linear: about 5 ×).
// Goals: the day at most 1.3 × its floor, start-up at most 1.5 × /bin/true,
// under 8 MB at 100,000 orders.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tests/programs/largest_game.h"

namespace {

constexpr int kRuns = 9;
constexpr int kStartUpRuns = 31;
constexpr double kDayGoal = 1.3;
constexpr double kStartUpGoal = 1.5;
constexpr double kMemoryGoalMb = 8;
constexpr int kManyOrders = 5 * kLargestOrders;

bool DayAdvanced(const ScratchDirectory& dir) {
  return ReadFileText(dir.PathOf("korvadat.txt")).rfind("2\r\n", 0) == 0;
}

// The orders of the largest game five times over, in the same shape.
void MultiplyOrders(const ScratchDirectory& dir, int times) {
  const std::vector<OrderRecord> orders = ReadRecords<OrderRecord>(dir.PathOf("korvao.dat"));
  std::vector<OrderRecord> many;
  for (int k = 0; k < times; ++k) many.insert(many.end(), orders.begin(), orders.end());
  WriteRecords(dir.PathOf("korvao.dat"), many);
}

struct DayFigures {
  Paired time;    // the run, and its floor
  double peak_mb = 0;
  bool ok = true;
};

// kRuns runs of the day, each on the game as prepared, each followed by its
// floor (when the file work is known).
DayFigures MeasureDays(const ScratchDirectory& dir, const DirectoryFiles& prepared,
                       const std::string& work_spec) {
  DayFigures figures;
  for (int run = 0; run < kRuns && figures.ok; ++run) {
    RestoreFiles(dir, prepared);
    const TimedRun day = TimeProgramApart({BenchProgram("dailyexec")}, dir.path);
    figures.ok = day.exit_code == 0 && DayAdvanced(dir);
    figures.peak_mb = std::max(figures.peak_mb, static_cast<double>(day.peak_kb) / 1024.0);
    RestoreFiles(dir, prepared);
    double floor_ms = 0;
    if (!work_spec.empty()) {
      floor_ms = TimeProgram({"/proc/self/exe", "--file-work", work_spec, dir.path}, dir.path).wall_ms;
    }
    figures.time.Add(day.wall_ms, floor_ms);
  }
  return figures;
}

// The day's file work, from one run under strace; empty without strace.
std::string RecordFileWork(const ScratchDirectory& dir, const DirectoryFiles& prepared,
                           const ScratchDirectory& scratch, FileWork& work) {
  if (!StraceAvailable()) return "";
  RestoreFiles(dir, prepared);
  std::vector<std::string> argv = StraceFileWork(scratch.PathOf("day.strace"));
  argv.push_back(BenchProgram("dailyexec"));
  if (TimeProgram(argv, dir.path).exit_code != 0) return "";
  work = ReadFileWork(scratch.PathOf("day.strace"), dir.path);
  std::vector<std::string> inputs;
  for (const auto& [name, bytes] : prepared) inputs.push_back(name);
  const std::string work_file = scratch.PathOf("day.work");
  WriteFileWork(work_file, work, inputs);
  return work_file;
}

}  // namespace

int main(int argc, char* argv[]) {
  int exit_code = 0;
  if (TimeProgramChild(argc, argv, exit_code) || FileWorkChild(argc, argv, exit_code)) return exit_code;
  ScratchDirectory dir, scratch;
  ProgramRun init = CreateLargestGame(dir);
  if (init.exit_code != 0) {
    std::fprintf(stderr, "bench_maintenance: gameinit failed: %s%s\n", init.out.c_str(), init.err.c_str());
    return 1;
  }
  const DirectoryFiles due = FilesOf(dir);
  // bench_maintenance --prepare DIRECTORY: only the game, its day due, for a
  // profiler (valgrind --tool=callgrind dailyexec in DIRECTORY).
  if (argc == 3 && std::string(argv[1]) == "--prepare") {
    for (const auto& [name, bytes] : due) WriteFixture(std::string(argv[2]) + "/" + name, bytes);
    return 0;
  }
  DirectoryFiles not_due = due;
  not_due["korvadat.txt"] = "1\r\n" + DateFromToday(0) + "\r\n";

  FileWork work;
  const std::string work_file = RecordFileWork(dir, due, scratch, work);
  const DayFigures day = MeasureDays(dir, due, work_file);

  Paired start_up;
  RestoreFiles(dir, not_due);
  for (int run = 0; run < kStartUpRuns; ++run) {
    const TimedRun program = TimeProgram({BenchProgram("dailyexec")}, dir.path);
    const TimedRun floor = TimeProgram({"/bin/true"}, dir.path);
    if (program.exit_code != 0 || !ReadFileText(dir.PathOf("korvadat.txt")).starts_with("1\r\n")) {
      std::fprintf(stderr, "bench_maintenance: a start-up run failed\n");
      return 1;
    }
    start_up.Add(program.wall_ms, floor.wall_ms);
  }

  // Five times the orders: the same game otherwise.
  RestoreFiles(dir, due);
  MultiplyOrders(dir, kManyOrders / kLargestOrders);
  const DirectoryFiles many = FilesOf(dir);
  const DayFigures big = MeasureDays(dir, many, "");
  if (!day.ok || !big.ok) {
    std::fprintf(stderr, "bench_maintenance: a dailyexec run failed\n");
    return 1;
  }

  std::printf("bench_maintenance: %d planets, %d empires, %d orders in flight, %d message lines; "
              "medians of %d runs taken in turn with their floors\n",
              kLargestPlanets, kLargestEmpires, kLargestOrders, kLargestMessageLines, kRuns);
  if (work_file.empty()) {
    std::printf("  game day: %.2f ms (no strace: its floor not measured)\n", Median(day.time.figure));
  } else {
    PrintPaired("game day", day.time, "floor (same file work)", kDayGoal);
    std::printf("    its file work: %ld bytes read, %ld written into %zu files, %d syncs, %d renames\n",
                work.ReadTotal(), work.WrittenTotal(), work.written_bytes.size(), work.syncs, work.renames);
  }
  PrintPaired("start-up, no day due", start_up, "/bin/true", kStartUpGoal);
  // Linear: the orders add a cost of their own per order, on top of the
  // part of a day that does not grow with them (its syncs, the start-up).
  const double growth = Median(big.time.figure) / Median(day.time.figure);
  const double per_order_us =
      1000.0 * (Median(big.time.figure) - Median(day.time.figure)) / (kManyOrders - kLargestOrders);
  std::printf("  game day at %d orders: %.2f ms (%.2f x the time at %d orders; %.2f us per order added),"
              " peak memory %.2f MB  [goal < %.0f MB and linear: %s]\n",
              kManyOrders, Median(big.time.figure), growth, kLargestOrders, per_order_us, big.peak_mb,
              kMemoryGoalMb,
              big.peak_mb < kMemoryGoalMb && growth < 1.5 * kManyOrders / kLargestOrders ? "met" : "MISSED");
  std::printf("  peak memory of the game day at %d orders: %.2f MB\n", kLargestOrders, day.peak_mb);
  std::printf("%s", kBuildNote);
  return 0;
}
