// Runs a built program the way a BBS or a sysop would: in a directory of its
// own, with arguments, extra environment settings and bytes on its standard
// input, and hands back what it wrote and how it ended.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Input the program gets only once it has asked for it: the piece is written
// when standard output shows `after` (searched from where the previous
// step's text was found), as a sysop types only at the prompt. A program
// that looks for a key while it works (a map stops at a key) finds none.
struct InputStep {
  std::string after;
  std::string input;
};

struct RunRequest {
  std::vector<std::string> arguments;  // after the program's name
  // Added to (or replacing in) the test's own environment.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unset;  // removed from the inherited environment
  std::string input;               // standard input, at once
  std::vector<InputStep> steps;    // then these, in order; standard input is
                                   // closed after the last one
  int timeout_seconds = 60;        // the program is killed after this
};

struct ProgramRun {
  std::string out;  // standard output
  std::string err;  // standard error
  int exit_code = -1;  // 128 + signal number when killed by a signal
  bool timed_out = false;
};

// The path of a built program (KORVANE_BIN_DIR/name).
std::string ProgramPath(const std::string& name);

// Runs the program with `directory` as its current directory.
ProgramRun RunProgram(const std::string& program, const std::string& directory,
                      const RunRequest& request = {});
