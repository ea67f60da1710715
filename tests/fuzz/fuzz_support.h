// What the fuzz targets share. A reader that meets input it cannot use ends
// the program (ExitProgram), as it must; a fuzz target goes on to the next
// input instead, so the end of the program is turned into an exception that
// the target catches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/console.h"
#include "platform/program_exit.h"
#include "tests/harness/scratch_files.h"

struct ProgramEnded {};

// Runs work; true when it ended the program.
template <typename Work>
bool RunUntilProgramEnds(Work work) {
  static bool armed = false;
  if (!armed) {
    RegisterCleanup([] {
      armed = false;
      throw ProgramEnded{};
    });
    armed = true;
  }
  try {
    work();
  } catch (const ProgramEnded&) {
    return true;
  }
  return false;
}

// The local console's lines go nowhere: a fuzz run prints only its findings.
inline void SilenceConsole() {
  static const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ConsoleOpenPlain(-1, nowhere);
}

// The working directory of a file reader's target: made on the first input,
// with what prepare writes beside the file fuzzed, and removed with all in
// it when the run ends.
template <typename Prepare>
const ScratchDirectory& WorkingDirectory(Prepare prepare) {
  static ScratchDirectory dir;
  static const bool prepared = [&] {
    if (dir.path.empty() || chdir(dir.path.c_str()) != 0) abort();
    prepare(dir);
    return true;
  }();
  (void)prepared;
  return dir;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
