#include "tests/callers/fake_clock.h"

#include <glob.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "tests/harness/program_runner.h"

namespace {

constexpr const char* kFakeDate = "2026-12-20";

// Where Debian and a local build put the library.
std::string FindLibrary() {
  for (const char* pattern : {"/usr/lib/*/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1",
                              "/usr/local/lib/faketime/libfaketime.so.1"}) {
    glob_t found{};
    std::string path;
    if (glob(pattern, 0, nullptr, &found) == 0 && found.gl_pathc > 0) path = found.gl_pathv[0];
    globfree(&found);
    if (!path.empty()) return path;
  }
  return "";
}

}  // namespace

FakeClock::FakeClock(const ScratchDirectory& dir) : file(dir.PathOf("faked-time.txt")) {
  std::string candidate = FindLibrary();
  if (candidate.empty()) {
    why_not = "libfaketime is not installed (scripts/install-deps.sh installs Debian's faketime)";
    return;
  }
  library = candidate;
  Set("12:34:56");
  RunRequest probe;
  probe.arguments = {"-c", "date '+%F %T'"};
  probe.environment = DoorEnvironment();
  probe.unset = {"FAKETIME"};  // it would win over the file
  probe.timeout_seconds = 10;
  ProgramRun run = RunProgram("/bin/sh", dir.path, probe);
  if (run.out != std::string(kFakeDate) + " 12:34:56\n") {
    why_not = "libfaketime (" + candidate + ") does not fake the clock here: date printed \"" + run.out +
              "\" " + run.err;
    library.clear();
  }
}

// Written whole and renamed into place, so the door never reads half a time.
void FakeClock::Set(const std::string& time_of_day) const {
  std::string temporary = file + ".new";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) return;
  std::fprintf(out, "%s %s\n", kFakeDate, time_of_day.c_str());
  std::fclose(out);
  std::rename(temporary.c_str(), file.c_str());
}

Environment FakeClock::DoorEnvironment() const {
  const char* asan = getenv("ASAN_OPTIONS");
  std::string asan_options = asan && *asan ? std::string(asan) + ":" : "";
  return {
      {"LD_PRELOAD", library},
      {"FAKETIME_TIMESTAMP_FILE", file},
      {"FAKETIME_NO_CACHE", "1"},  // read the file at every clock read
      {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
      // A sanitized door has its runtime after the preloaded library.
      {"ASAN_OPTIONS", asan_options + "verify_asan_link_order=0"},
  };
}
