// What the benchmarks share: the programs to measure, runs timed from a
// process that holds no game data, the file work of a run read from strace,
// and a floor that does the same file work and nothing else.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/harness/program_runner.h"
#include "tests/harness/spawned_program.h"
#include "tests/programs/largest_game.h"

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
inline constexpr const char* kBuildNote = "  (a debug or sanitizer build: the goals apply to build/)\n";
#else
inline constexpr const char* kBuildNote = "";
#endif

using BenchClock = std::chrono::steady_clock;

inline double MsSince(BenchClock::time_point start) {
  return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

// The program measured: the build's own, or the one in KORVANE_BENCH_BIN
// when that is set (to measure another build with the same benchmark).
inline std::string BenchProgram(const std::string& name) {
  const char* other = std::getenv("KORVANE_BENCH_BIN");
  return other && *other ? std::string(other) + "/" + name : ProgramPath(name);
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A figure beside its floor: the medians and the median of the ratios of
// runs taken in turn (so the machine's drift cancels out pair by pair).
struct Paired {
  std::vector<double> figure, floor;
  void Add(double f, double base) {
    figure.push_back(f);
    floor.push_back(base);
  }
  double Ratio() const {
    std::vector<double> ratios;
    for (size_t k = 0; k < figure.size(); ++k) ratios.push_back(floor[k] > 0 ? figure[k] / floor[k] : 0);
    return Median(ratios);
  }
};

inline void PrintPaired(const char* what, const Paired& p, const char* floor_name, double goal) {
  const double ratio = p.Ratio();
  std::printf("  %-44s %8.2f ms  %-34s %8.2f ms  ratio %5.2f  [goal <= %.1f: %s]\n", what,
              Median(p.figure), floor_name, Median(p.floor), ratio, goal, ratio <= goal ? "met" : "MISSED");
}

// The largest game in dir, made for a known player's call: Player 1's drop
// file, a modem port, no sysop's copy of the call (so the door's write calls
// are the caller's alone and the files'), the day today's. False, said on
// stderr under the benchmark's name, when gameinit failed.
inline bool PrepareLargestCall(const ScratchDirectory& dir, const char* bench) {
  GameSection section = LargestGameSection();
  SetSectionValue(section, "SnoopInit", "0");
  WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFileText(section, "1", "Modem"));
  WriteFixture(dir.PathOf("user.inf"), "Player 1\r\n38400\r\n1\r\n3600\r\n");
  ProgramRun init = CreateGame(dir);
  if (init.exit_code != 0) {
    std::fprintf(stderr, "%s: gameinit failed: %s%s\n", bench, init.out.c_str(), init.err.c_str());
    return false;
  }
  FillLargestGame(dir);
  WriteGameDay(dir, 1, DateFromToday(0));
  return true;
}

// The caller's end of a scripted call: what the door sent so far.
struct Caller {
  int fd = -1;
  std::string seen;

  // One more piece of what the door sends; false on the line's end or after
  // timeout_ms of nothing.
  bool ReadSome(int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char chunk[65536];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    seen.append(chunk, static_cast<size_t>(n));
    return true;
  }
  // Reads until `text` appears after `from`; false on the line's end or
  // after ten seconds.
  bool WaitFor(const std::string& text, size_t from) {
    const auto deadline = BenchClock::now() + std::chrono::seconds(10);
    while (seen.find(text, from) == std::string::npos) {
      // Only the tail can hold the text's start: no search through all that came.
      from = std::max(from, seen.size() >= text.size() ? seen.size() - text.size() : 0);
      const int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BenchClock::now()).count());
      if (left <= 0 || !ReadSome(left)) return false;
    }
    return true;
  }
  void Type(const std::string& keys) { (void)!write(fd, keys.data(), keys.size()); }
};

struct TimedRun {
  double wall_ms = 0;
  long peak_kb = 0;
  int exit_code = -1;
};

// Runs argv in directory and waits for it; stdin, stdout and stderr are
// /dev/null. The peak is the child's own maximum resident set.
inline TimedRun TimeProgram(const std::vector<std::string>& argv, const std::string& directory) {
  TimedRun run;
  const auto start = BenchClock::now();
  const pid_t pid = SpawnProgram({.argv = argv, .directory = directory});
  if (pid == 0) return run;
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  run.wall_ms = MsSince(start);
  run.peak_kb = usage.ru_maxrss;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// TimeProgram in a fresh copy of this program (argv[0] /proc/self/exe with
// --time-program), so that the memory of the benchmark's own data does not
// count into the measured program's peak.
inline TimedRun TimeProgramApart(const std::vector<std::string>& argv, const std::string& directory) {
  TimedRun run;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return run;
  std::vector<std::string> own = {"/proc/self/exe", "--time-program", directory};
  own.insert(own.end(), argv.begin(), argv.end());
  const pid_t pid = SpawnProgram({.argv = own, .output_fd = fds[1]});
  close(fds[1]);
  const std::string report = ReadToEnd(fds[0]);
  close(fds[0]);
  if (pid != 0) waitpid(pid, nullptr, 0);
  if (std::sscanf(report.c_str(), "%lf %ld %d", &run.wall_ms, &run.peak_kb, &run.exit_code) != 3) {
    run.exit_code = -1;
  }
  return run;
}

// The child's end of TimeProgramApart; true when argv asked for it (and the
// report was printed).
inline bool TimeProgramChild(int argc, char* argv[], int& exit_code) {
  if (argc < 4 || std::string(argv[1]) != "--time-program") return false;
  const TimedRun run = TimeProgram(std::vector<std::string>(argv + 3, argv + argc), argv[2]);
  std::printf("%f %ld %d\n", run.wall_ms, run.peak_kb, run.exit_code);
  exit_code = 0;
  return true;
}

// The file work of a run as strace shows it: bytes read from and written to
// files of the game directory, per file, and the syncs and renames.
struct FileWork {
  std::map<std::string, long> read_bytes, written_bytes;
  int syncs = 0, renames = 0;
  long ReadTotal() const {
    long n = 0;
    for (const auto& [path, bytes] : read_bytes) n += bytes;
    return n;
  }
  long WrittenTotal() const {
    long n = 0;
    for (const auto& [path, bytes] : written_bytes) n += bytes;
    return n;
  }
};

inline bool StraceAvailable() { return access("/usr/bin/strace", X_OK) == 0; }

// strace's arguments that log the file work of a program into log (with
// the first `shown` bytes of what each call reads and writes, to find a part
// of the run by what it sent).
inline std::vector<std::string> StraceFileWork(const std::string& log, int shown = 0) {
  return {"/usr/bin/strace", "-f", "-qq", "-y", "-s", std::to_string(shown), "-e", "signal=none", "-e",
          "trace=read,pread64,readv,write,pwrite64,writev,sendto,fsync,fdatasync,rename,renameat,renameat2",
          "-o", log};
}

// The file work in the log; with markers, only from the first call whose
// line holds `from` to the first after it whose line holds `to`.
inline FileWork ReadFileWork(const std::string& log, const std::string& directory,
                             const std::string& from = "", const std::string& to = "") {
  FileWork work;
  std::ifstream in(log);
  std::string line;
  bool inside = from.empty();
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line.find(from) != std::string::npos;
      continue;
    }
    if (!to.empty() && line.find(to) != std::string::npos) break;
    const size_t open = line.find('(');
    if (open == std::string::npos) continue;
    size_t name_start = line.rfind(' ', open);
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    const std::string call = line.substr(name_start, open - name_start);
    const size_t equals = line.rfind(") = ");
    if (equals == std::string::npos) continue;
    const long result = std::atol(line.c_str() + equals + 4);
    if (result < 0) continue;
    if (call.starts_with("rename")) {
      ++work.renames;
      continue;
    }
    const size_t path_start = line.find('<', open);
    const size_t path_end = line.find('>', path_start);
    if (path_start == std::string::npos || path_end == std::string::npos) continue;
    const std::string path = line.substr(path_start + 1, path_end - path_start - 1);
    if (!path.starts_with(directory)) continue;  // sockets, pipes, /dev/null, the loader's files
    if (call == "fsync" || call == "fdatasync") {
      ++work.syncs;
    } else if (call.starts_with("read") || call == "pread64") {
      work.read_bytes[path] += result;
    } else if (call.starts_with("write") || call == "pwrite64") {
      work.written_bytes[path] += result;
    }
  }
  return work;
}

// The floor of a run: in directory, reads as many bytes from its files as the
// run read, writes as many bytes into as many new files, syncs each of them
// and then the folder as often as the run synced in all, and renames as
// often. Nothing is computed; the files it writes are removed again.
inline void DoFileWork(const FileWork& work, const std::string& directory,
                       const std::vector<std::string>& inputs) {
  std::vector<char> buffer(1 << 16);
  long to_read = work.ReadTotal();
  for (size_t k = 0; to_read > 0 && !inputs.empty(); k = (k + 1) % inputs.size()) {
    const int fd = open((directory + "/" + inputs[k]).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ssize_t n;
    while (to_read > 0 && (n = read(fd, buffer.data(), std::min<long>(to_read, buffer.size()))) > 0) to_read -= n;
    close(fd);
  }
  int syncs = work.syncs, renames = work.renames, number = 0;
  std::vector<std::string> made;
  for (const auto& [path, bytes] : work.written_bytes) {
    const std::string name = directory + "/floor-" + std::to_string(number++);
    const int fd = open((name + ".new").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::vector<char> bytes_out(static_cast<size_t>(bytes), 'f');
    if (write(fd, bytes_out.data(), bytes_out.size()) < 0) std::perror("floor write");
    if (syncs > 0 && fdatasync(fd) == 0) --syncs;
    close(fd);
    if (renames > 0 && rename((name + ".new").c_str(), name.c_str()) == 0) {
      --renames;
      made.push_back(name);
    } else {
      made.push_back(name + ".new");
    }
  }
  const int folder = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (; syncs > 0; --syncs) fsync(folder);
  close(folder);
  for (std::string name : made) {
    for (; renames > 0; --renames) {
      const std::string other = name + ".r";
      rename(name.c_str(), other.c_str());
      name = other;
    }
    unlink(name.c_str());
  }
}

// FileWork as a file for the floor's own process, and back.
inline void WriteFileWork(const std::string& path, const FileWork& work,
                          const std::vector<std::string>& inputs) {
  std::ofstream out(path);
  out << "read " << work.ReadTotal() << "\nsyncs " << work.syncs << "\nrenames " << work.renames << "\n";
  for (const auto& [file, bytes] : work.written_bytes) out << "write " << bytes << "\n";
  for (const std::string& input : inputs) out << "input " << input << "\n";
}

inline FileWork ReadFileWorkFile(const std::string& path, std::vector<std::string>& inputs) {
  FileWork work;
  std::ifstream in(path);
  std::string key, value;
  int written = 0;
  while (in >> key >> value) {
    if (key == "read") work.read_bytes["all"] = std::atol(value.c_str());
    if (key == "syncs") work.syncs = std::atoi(value.c_str());
    if (key == "renames") work.renames = std::atoi(value.c_str());
    if (key == "write") work.written_bytes[std::to_string(written++)] = std::atol(value.c_str());
    if (key == "input") inputs.push_back(value);
  }
  return work;
}

// The floor's process: bench --file-work WORK_FILE DIRECTORY.
inline bool FileWorkChild(int argc, char* argv[], int& exit_code) {
  if (argc != 4 || std::string(argv[1]) != "--file-work") return false;
  std::vector<std::string> inputs;
  const FileWork work = ReadFileWorkFile(argv[2], inputs);
  DoFileWork(work, argv[3], inputs);
  exit_code = 0;
  return true;
}
