/*
 * Takes the door's and the program's own options out of argv and leaves the rest to
 * ReadConnectionOptions, whose result is the count returned. One pass stores recognised values in
 * Settings or through a ProgramFlag's pointers and moves the other arguments towards the front of
 * argv. A bad value ends the program through BadOption, so the code after a parser can rely on a
 * valid number.
 */
#include "door/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <charconv>
#include <cstring>
#include <string>

#include "door/door_settings.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/connection_options.h"

namespace {

constexpr int kBadOptionExitCode = 1;
constexpr int kLongestIdleMinutes = 1440;

[[noreturn]] void BadOption(const std::string& line) {
  ConsoleWriteLine(line);
  ExitProgram(kBadOptionExitCode);
}

// The text as a whole number from 0 to most; -1 when it is not one.
int WholeNumberUpTo(std::string_view text, int most) {
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so "10x" gives 10 with end short
  // of the text and is refused here. It accepts a minus sign, hence the test for a negative value.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > most) {
    return -1;
  }
  return value;
}

int ParseMinutes(std::string_view text) {
  const int value = WholeNumberUpTo(text, kLongestIdleMinutes);
  if (value < 0) {
    BadOption("Bad number of minutes \"" + std::string(text) + "\" for --idle-minutes (0 to 1440)");
  }
  return value;
}

int ParseNumber(std::string_view name, std::string_view text) {
  const int value = WholeNumberUpTo(text, INT16_MAX);
  if (value < 0) {
    BadOption("Bad number \"" + std::string(text) + "\" for --" + std::string(name) + " (0 to 32767)");
  }
  return value;
}

// The value of an option that takes one: after "=" or the next argument.
std::string_view ValueOf(std::string_view name, std::string_view inline_value, bool has_inline, int& i,
                         int argc, char** argv) {
  if (has_inline) return inline_value;
  if (i + 1 >= argc) BadOption("Missing value after --" + std::string(name));
  // i is the loop index of ReadDoorCommandLine: moving it on keeps the value from being read as an
  // argument of its own.
  return argv[++i];
}

}  // namespace

int ReadDoorCommandLine(int argc, char** argv, std::initializer_list<ProgramFlag> program_flags) {
  // kept is the next free place in argv and never passes i, so no unread argument is overwritten.
  // With prog --idle-minutes 5 game.cfg, game.cfg moves from place 3 to place 1 and kept ends at
  // 2.
  int kept = argc > 0 ? 1 : 0;
  int i = 1;
  for (; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") break;  // the connection options' reader keeps what follows
    const OptionWord option = SplitOption(arg);
    const std::string_view name = option.Name;
    const std::string_view inline_value = option.Value;
    const bool has_inline = option.HasValue;
    bool taken = true;
    if (name == "utf8" && !has_inline) {
      Settings.Utf8Output = true;
    } else if (name == "idle-minutes") {
      Settings.IdleMinutes = ParseMinutes(ValueOf(name, inline_value, has_inline, i, argc, argv));
    } else if (name == "local-log") {
      Settings.LocalLogFile = std::string(ValueOf(name, inline_value, has_inline, i, argc, argv));
      if (Settings.LocalLogFile.empty()) BadOption("Empty file name for --local-log");
      ConsoleSetLocalLog(Settings.LocalLogFile);
    } else if (name == "game-dir") {
      const std::string directory(ValueOf(name, inline_value, has_inline, i, argc, argv));
      if (chdir(directory.c_str()) != 0) {
        BadOption("Cannot use the game directory \"" + directory + "\": " + std::strerror(errno));
      }
    } else if (name == "user-info") {
      Settings.UserInfoOverride = std::string(ValueOf(name, inline_value, has_inline, i, argc, argv));
      if (Settings.UserInfoOverride.empty()) BadOption("Empty file name for --user-info");
    } else {
      // A plain flag written as --name=value stays untaken below and goes on to the connection
      // options' reader.
      taken = false;
      for (const ProgramFlag& flag : program_flags) {
        if (name != flag.Name) continue;
        if (flag.Value) {
          *flag.Value = std::string(ValueOf(name, inline_value, has_inline, i, argc, argv));
          if (flag.Value->empty()) BadOption("Empty value for --" + std::string(name));
          taken = true;
        } else if (flag.Number) {
          *flag.Number = ParseNumber(name, ValueOf(name, inline_value, has_inline, i, argc, argv));
          taken = true;
        } else if (!has_inline) {
          *flag.Given = true;
          taken = true;
        }
      }
    }
    if (!taken) argv[kept++] = argv[i];
  }
  for (; i < argc; ++i) argv[kept++] = argv[i];
  // Ends the shortened argv with a null pointer; when nothing was taken out, argv[argc] is null
  // already.
  if (kept < argc) argv[kept] = nullptr;
  return ReadConnectionOptions(kept, argv);
}
