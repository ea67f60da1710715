/*
 * Ends the process along one path and words the reports of file errors. FatalFileError tells the
 * caller through the linked function, writes the report and goes to ExitProgram, which runs the
 * registered steps, shuts the linked console and applies the unattended rule before std::exit. The
 * links, the step list and the unattended state belong to the whole process and start out empty,
 * so ending works with nothing linked.
 */
#include "platform/program_exit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_change.h"

namespace {

LocalConsoleLink local_console;
void (*caller_report)(bool last_action_kept) = nullptr;

// A static inside the function is built at the first call, so a step can be registered even while
// other files' globals are being initialised.
std::vector<std::function<void()>>& CleanupSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

void RunCleanups() {
  auto& steps = CleanupSteps();
  while (!steps.empty()) {
    auto step = std::move(steps.back());
    // The step leaves the list before it runs: if it ends the program itself, the nested
    // ExitProgram goes on with the remaining steps instead of repeating this one.
    steps.pop_back();
    step();
  }
}

struct UnattendedRun {
  bool Active = false;
  std::string What;
};
UnattendedRun unattended;

}  // namespace

void BeginUnattendedRun(const std::string& what) { unattended = {true, what}; }

void EndUnattendedRun(int code) {
  // With the flag cleared first, ExitProgram lets a code of 0 stand.
  unattended.Active = false;
  ExitProgram(code);
}

void LinkLocalConsole(const LocalConsoleLink& link) { local_console = link; }

void WriteLocalReport(std::string_view line) {
  if (local_console.WriteLine != nullptr) {
    local_console.WriteLine(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputs("\r\n", stdout);
  std::fflush(stdout);
}

void RegisterCleanup(std::function<void()> step) { CleanupSteps().push_back(std::move(step)); }

void ExitProgram(int code) {
  RunCleanups();
  if (local_console.Shutdown != nullptr) local_console.Shutdown();
  std::fflush(nullptr);
  if (unattended.Active) {
    // Only 0 is replaced: ExitProgram(0) ends with 5, while a file error still ends with 2.
    if (code == 0) code = kUnattendedFailureExitCode;
    std::fprintf(stderr, "%s: not run, exit code %d; the lines before say why\n", unattended.What.c_str(), code);
    std::fflush(stderr);
  }
  std::exit(code);
}

std::string FileErrorReason(int errno_value) {
  if (errno_value == ELOOP) return "it is a symbolic link, and the game opens no file through one";
  return std::strerror(errno_value);
}

std::string FileErrorText(const std::string& file_name, const std::string& operation,
                          int errno_value) {
  return "File error: cannot " + operation + " \"" + file_name + "\": " + FileErrorReason(errno_value);
}

void LinkCallerFileErrorReport(void (*tell)(bool last_action_kept)) { caller_report = tell; }

void FatalFileError(const std::string& file_name, const std::string& operation, int errno_value) {
  // Once only: telling the caller must not end in a file error of its own.
  static bool reporting = false;
  if (!reporting && caller_report != nullptr) {
    reporting = true;
    caller_report(!FileChangeUnkept());
  }
  WriteLocalReport(FileErrorText(file_name, operation, errno_value));
  ExitProgram(kFileErrorExitCode);
}
