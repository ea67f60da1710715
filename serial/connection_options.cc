/*
 * Takes the caller's connection options out of argv and later settles which connection applies.
 * ReadConnectionOptions fills one file-level choice and SetDropFileSocket another;
 * ChosenConnection tests them in that order before it reads the environment, so both must run
 * before it to count. Command-line and environment values pass through SetChoice, which ends the
 * program on a second connection or a bad value.
 */
#include "serial/connection_options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/console.h"
#include "platform/program_exit.h"

namespace {

constexpr int kBadOptionExitCode = 1;

ConnectionChoice command_line;
ConnectionChoice drop_file;

[[noreturn]] void BadOption(const std::string& line) {
  ConsoleWriteLine(line);
  ExitProgram(kBadOptionExitCode);
}

// A descriptor number: decimal digits only, 0 to 65535.
int ParseDescriptor(std::string_view text, const std::string& source) {
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12x" parses as 12 and only the
  // end test rejects it.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > 65535) {
    BadOption("Bad socket descriptor \"" + std::string(text) + "\" in " + source);
  }
  return value;
}

void SetChoice(ConnectionChoice& choice, std::string_view name, std::string_view value,
               const std::string& source) {
  // Repeating the same option fails here too, since any earlier value in this choice counts.
  if (choice.SocketFd >= 0 || !choice.ConnectAddress.empty()) {
    BadOption("Only one connection may be given; another one is in " + source);
  }
  if (name == "socket-fd") {
    choice.SocketFd = ParseDescriptor(value, source);
  } else {
    if (value.empty()) BadOption("Empty address for --connect in " + source);
    choice.ConnectAddress = std::string(value);
  }
  choice.Source = source;
}

}  // namespace

OptionWord SplitOption(std::string_view arg) {
  if (!arg.starts_with("--")) return {};
  std::string_view name = arg.substr(2);
  // Only the first "=" splits, so "--connect=unix:/a=b" keeps "unix:/a=b" as its value.
  if (size_t equals = name.find('='); equals != std::string_view::npos) {
    return {.Name = name.substr(0, equals), .Value = name.substr(equals + 1), .HasValue = true};
  }
  return {.Name = name, .Value = {}, .HasValue = false};
}

int ReadConnectionOptions(int argc, char** argv) {
  command_line = {};
  // Write index for compacting argv in place; it never passes i, so no unread argument is
  // overwritten.
  int kept = argc > 0 ? 1 : 0;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (options_ended || !arg.starts_with("--")) {
      argv[kept++] = argv[i];
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const OptionWord option = SplitOption(arg);
    std::string_view name = option.Name;
    std::string_view value = option.Value;
    const bool inline_value = option.HasValue;
    if (name != "socket-fd" && name != "connect") {
      BadOption("Unknown option on the command line: " + std::string(arg));
    }
    if (!inline_value) {
      if (i + 1 >= argc) BadOption("Missing value after " + std::string(arg));
      // The next word is taken whatever it looks like, even "--".
      value = argv[++i];
    }
    SetChoice(command_line, name, value, "--" + std::string(name));
  }
  // Keeps argv null-terminated at its new, shorter length.
  if (kept < argc) argv[kept] = nullptr;
  return kept;
}

bool ConnectionOnCommandLine() { return command_line.SocketFd >= 0 || !command_line.ConnectAddress.empty(); }

void SetDropFileSocket(int fd, const std::string& source) {
  // Replaces any earlier drop-file choice; a negative fd lets ChosenConnection go on to the
  // environment.
  drop_file = {.SocketFd = fd, .ConnectAddress = "", .Source = source};
}

ConnectionChoice ChosenConnection() {
  if (command_line.SocketFd >= 0 || !command_line.ConnectAddress.empty()) return command_line;
  if (drop_file.SocketFd >= 0) return drop_file;
  ConnectionChoice from_environment;
  const char* fd_setting = std::getenv("KORVANE_SOCKET_FD");
  const char* address_setting = std::getenv("KORVANE_CONNECT");
  // An empty variable counts as unset; with both set, the second SetChoice ends the program.
  if (fd_setting != nullptr && *fd_setting != '\0') {
    SetChoice(from_environment, "socket-fd", fd_setting, "KORVANE_SOCKET_FD");
  }
  if (address_setting != nullptr && *address_setting != '\0') {
    SetChoice(from_environment, "connect", address_setting, "KORVANE_CONNECT");
  }
  return from_environment;
}
