// What the fault tests tell the shim: the action to take at which counted
// system call, and a run with nothing disturbed that only counts the calls.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/scratch_files.h"

using Environment = std::vector<std::pair<std::string, std::string>>;

// With the shim loaded: the fault `action` at counted call `at`.
inline Environment Fault(const std::string& action, long at) {
  return {{"LD_PRELOAD", KORVANE_FAULT_SHIM},
          {"KORVANE_FAULT_ACTION", action},
          {"KORVANE_FAULT_AT", std::to_string(at)}};
}

// The counted calls of one undisturbed run, which `run` starts with the
// environment it is given; the count goes through a file beside `base`.
inline long CountFaultCalls(const std::string& base,
                            const std::function<void(const Environment&)>& run) {
  const std::string count_file = base + ".count";
  Environment counting = Fault("none", 0);
  counting.emplace_back("KORVANE_FAULT_COUNT_FILE", count_file);
  run(counting);
  const long calls = std::atol(ReadFileText(count_file).c_str());
  unlink(count_file.c_str());
  return calls;
}
