// The command line of every program: the parameter file's path, the door's
// own options, the connection options (serial/connection_options.h) and the
// options of one program:
//   --utf8              the caller gets UTF-8 instead of the PC character set
//   --idle-minutes N    a caller who types nothing for N minutes is warned,
//                       then let go (default 10; 0: never)
//   --local-log PATH    the local screen's text, while the caller owns
//                       standard input and output, is appended to PATH
//   --game-dir DIR      the game directory (else the current directory); the
//                       parameter file's path and the names in it are taken
//                       from there
//   --user-info PATH    the user-information (drop) file of this call, in
//                       place of line 3 of the parameter file
// Options may also be written --name=value. Per-call settings belong here
// rather than in the environment, which a BBS may cut down.
#pragma once

#include <initializer_list>
#include <string_view>

// A flag or an option with a value that only some programs take, such as
// dailyexec's --nightly, --web-dir DIR and --new-game-after DAYS.
struct ProgramFlag {
  std::string_view Name;  // without the leading "--"
  bool* Given = nullptr;         // a flag: set when it is given
  std::string* Value = nullptr;  // an option: its value, which may not be empty
  int* Number = nullptr;         // an option: a whole number from 0 to 32767
};

// Takes the door's options, the program's flags and the connection options
// out of argv and returns the new argument count (argv[1] is then the
// parameter file's path, if any). The door's options go into Settings. Every
// program calls it first thing with main's arguments. An unknown option or a
// bad value: a line on the local console and exit code 1.
int ReadDoorCommandLine(int argc, char** argv, std::initializer_list<ProgramFlag> program_flags = {});
