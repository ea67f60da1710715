// Programs of the game started as a multi-node BBS starts them, for the
// tests that run several at once on one game: each node a caller on a
// socket pair, the sysop's programs on pipes, everything read with deadlines.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using ProgramEnvironment = std::vector<std::pair<std::string, std::string>>;

struct StartedProgram {
  pid_t pid = 0;
  int input = -1;   // what the program reads (the caller's keys)
  int output = -1;  // what it writes; the same socket as input for a caller
};

// argv[0] is the program's path. A caller's program gets the socket's other
// end as descriptor 3 (for --socket-fd 3) and no standard input or output;
// a console program gets pipes on both. Standard error goes to log_path.
StartedProgram StartCaller(const std::vector<std::string>& argv, const std::string& directory,
                           const ProgramEnvironment& environment, const std::string& log_path);
StartedProgram StartConsoleProgram(const std::vector<std::string>& argv,
                                   const std::string& directory,
                                   const ProgramEnvironment& environment,
                                   const std::string& log_path);

// A program of someone else's (a BBS's relay, a telnet client): standard
// input and output on `terminal` (a pty's slave, -1: /dev/null), standard
// error on a pipe whose read end is stored in error_output.
StartedProgram StartTool(const std::vector<std::string>& argv, const std::string& directory,
                         int terminal, int& error_output);

// The exit code (128 + signal for a killed one); -1 when it had not ended
// after timeout_ms (it is killed then).
int WaitForExit(pid_t pid, int timeout_ms);

// What a program shows, read as it goes on, and the keys typed to it.
struct ProgramScreen {
  int input = -1;
  int output = -1;
  std::string seen;
  size_t from = 0;  // texts are looked for past the last one found

  // The index of whichever text comes first past `from`; -1 when none came
  // within timeout_ms or the program closed its side first.
  int WaitForAny(const std::vector<std::string_view>& texts, int timeout_ms);
  bool WaitFor(std::string_view text, int timeout_ms) {
    return WaitForAny({text}, timeout_ms) == 0;
  }
  // Reads until the program closes its side (or timeout_ms).
  void ReadToClose(int timeout_ms);
  void Type(std::string_view keys);
  void Close();
};
