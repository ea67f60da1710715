#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/console.h"

namespace {

std::vector<std::function<void()>>& CleanupSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

void RunCleanups() {
  auto& steps = CleanupSteps();
  while (!steps.empty()) {
    auto step = std::move(steps.back());
    steps.pop_back();
    step();
  }
}

}  // namespace

void RegisterCleanup(std::function<void()> step) { CleanupSteps().push_back(std::move(step)); }

void ExitProgram(int code) {
  RunCleanups();
  ConsoleShutdown();
  std::fflush(nullptr);
  std::exit(code);
}

std::string FileErrorText(const std::string& file_name, const std::string& operation,
                          int errno_value) {
  return "File error: cannot " + operation + " \"" + file_name + "\": " + std::strerror(errno_value);
}

void FatalFileError(const std::string& file_name, const std::string& operation, int errno_value) {
  ConsoleWriteLine(FileErrorText(file_name, operation, errno_value));
  ExitProgram(kFileErrorExitCode);
}
