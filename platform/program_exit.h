// How a program ends: every exit, normal or fatal, passes through here so that
// the registered clean-up steps (terminal restore, menu and message lists) run
// on every path.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Exit code of a failed operation on a game file (read, write, rename...).
inline constexpr int kFileErrorExitCode = 2;

// The local console, for a program that has one: where the program's own
// reports go, and its shutdown, which ExitProgram runs after the clean-up
// steps. The console links itself in; a program built without it (the
// rules' tests) reports on standard output.
struct LocalConsoleLink {
  void (*WriteLine)(std::string_view line) = nullptr;
  void (*Shutdown)() = nullptr;
};
void LinkLocalConsole(const LocalConsoleLink& link);

// A line for the sysop (a file error, a data base that does not fit the
// game), ended by CR LF.
void WriteLocalReport(std::string_view line);

// Registers a step to run at program end; steps run in reverse order of
// registration, each at most once.
void RegisterCleanup(std::function<void()> step);

// Runs the clean-up steps, flushes output and ends the process.
[[noreturn]] void ExitProgram(int code);

// An unattended run (cron, a BBS event) must not report success for work it
// did not do. From BeginUnattendedRun on, every end but EndUnattendedRun's
// is a failure: exit code 0 becomes kUnattendedFailureExitCode, and a line
// on standard error names the program and the code.
inline constexpr int kUnattendedFailureExitCode = 5;
void BeginUnattendedRun(const std::string& what);
[[noreturn]] void EndUnattendedRun(int code);

// The system's reason for errno_value; a symbolic link where the game's
// files refuse one (ELOOP) is said in plain words.
std::string FileErrorReason(int errno_value);

// "File error: cannot <operation> "<file>": <the reason>", the report of a
// failed file operation.
std::string FileErrorText(const std::string& file_name, const std::string& operation,
                          int errno_value);

// The door's way to tell a connected caller, before the line drops, that the
// call ends because of a problem on the BBS, and whether his last action was
// kept (false when the error stopped a change of the game before its commit
// point).
void LinkCallerFileErrorReport(void (*tell)(bool last_action_kept));

// The one fatal path for file errors: tells a connected caller, reports the
// file, the operation and the system's reason (from errno_value) on the
// local console, then ends with kFileErrorExitCode. Nothing is saved.
[[noreturn]] void FatalFileError(const std::string& file_name, const std::string& operation,
                                 int errno_value);
