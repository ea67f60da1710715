/*
 * Starts programs as child processes and talks to them over descriptors, with time limits on waits
 * and reads but none on writes. The three Start functions create a socket pair or pipes, hand the
 * child's ends to Spawn, close their own copies of those ends and return the ends the test keeps.
 * ProgramScreen works on such a pair of descriptors: output gathers in `seen`, and `from` marks
 * how far earlier searches got. WaitForExit collects the exit status separately, so closing a
 * screen does not reap its program.
 */
#include "tests/callers/concurrent_calls.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down, so less than a whole millisecond counts as expired. It never goes below 0, because
// poll takes a negative timeout as waiting forever.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The test's environment with the settings added or replaced.
std::vector<std::string> EnvironmentWith(const ProgramEnvironment& settings) {
  std::map<std::string, std::string> all;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    // Splits at the first equals sign: "A=b=c" becomes name A with value "b=c". An entry without
    // one is dropped.
    if (equals != std::string::npos) all[text.substr(0, equals)] = text.substr(equals + 1);
  }
  // Erased before the settings go in, so that values inherited from the test's own shell don't
  // reach the program while a test can still set them itself.
  for (const char* name : {"KORVANE_COM1", "KORVANE_COM2", "KORVANE_SOCKET_FD", "KORVANE_CONNECT",
                           "KORVANE_LOCAL_LOG", "FAKETIME"}) {
    all.erase(name);
  }
  for (const auto& [name, value] : settings) all[name] = value;
  std::vector<std::string> lines;
  for (const auto& [name, value] : all) lines.push_back(name + "=" + value);
  return lines;
}

// A negative in_fd or out_fd means /dev/null, a negative fd3 leaves descriptor 3 alone, and
// log_path counts only when err_fd is negative. The passed descriptors stay the caller's to close.
// Returns 0 when the program could not be started.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& directory,
            const ProgramEnvironment& environment, int in_fd, int out_fd, int fd3,
            const std::string& log_path, int err_fd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order they are added, so a relative log_path is opened inside
  // `directory`.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  if (in_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (out_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  if (err_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
  }
  // The duplicate lacks the close-on-exec flag, so descriptor 3 survives into the program while
  // the original closes.
  if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
  // envp holds pointers into these strings, so the vector must stay alive and unchanged until
  // posix_spawn returns.
  const std::vector<std::string> environment_lines = EnvironmentWith(environment);
  std::vector<char*> envp;
  for (const std::string& line : environment_lines) envp.push_back(const_cast<char*>(line.c_str()));
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (const std::string& argument : argv) args.push_back(const_cast<char*>(argument.c_str()));
  args.push_back(nullptr);
  // A BBS starts its doors with SIGPIPE at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so this matters when the test process itself
  // ignores SIGPIPE.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data()) != 0) pid = 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

StartedProgram StartCaller(const std::vector<std::string>& argv, const std::string& directory,
                           const ProgramEnvironment& environment, const std::string& log_path) {
  int pair[2];
  // Close-on-exec keeps these ends out of other programs started meanwhile; a copy held there
  // would delay the end of file.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return {};
  StartedProgram program;
  program.pid = Spawn(argv, directory, environment, -1, -1, pair[0], log_path);
  // With this copy gone, the program holds the last one, and its exit shows up as end of file on
  // pair[1].
  close(pair[0]);
  program.input = program.output = pair[1];
  return program;
}

StartedProgram StartConsoleProgram(const std::vector<std::string>& argv,
                                   const std::string& directory,
                                   const ProgramEnvironment& environment,
                                   const std::string& log_path) {
  int keys[2], screen[2];
  if (pipe2(keys, O_CLOEXEC) != 0) return {};
  if (pipe2(screen, O_CLOEXEC) != 0) {
    close(keys[0]);
    close(keys[1]);
    return {};
  }
  StartedProgram program;
  program.pid = Spawn(argv, directory, environment, keys[0], screen[1], -1, log_path);
  close(keys[0]);
  close(screen[1]);
  program.input = keys[1];
  program.output = screen[0];
  return program;
}

StartedProgram StartTool(const std::vector<std::string>& argv, const std::string& directory,
                         int terminal, int& error_output) {
  int errors[2];
  error_output = -1;
  if (pipe2(errors, O_CLOEXEC) != 0) return {};
  StartedProgram program;
  // The terminal stays open here and remains the caller's. Input and output of the result stay -1,
  // and even empty settings strip the names EnvironmentWith erases.
  program.pid = Spawn(argv, directory, {}, terminal, terminal, -1, "", errors[1]);
  close(errors[1]);
  error_output = errors[0];
  return program;
}

int WaitForExit(pid_t pid, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // A program killed by SIGKILL, signal 9, gives 137.
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) return -1;
    if (MillisecondsLeft(deadline) == 0) {
      kill(pid, SIGKILL);
      // Blocks until the killed child is reaped, so no zombie is left.
      waitpid(pid, &status, 0);
      return -1;
    }
    // A program that has closed its side is ending: look again shortly.
    poll(nullptr, 0, 5);
  }
}

// Searches before it reads, so a text already in `seen` is found even with a timeout of 0. On -1
// `from` stays put and what was read is kept for a later call.
int ProgramScreen::WaitForAny(const std::vector<std::string_view>& texts, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int first = -1;
    size_t first_at = std::string::npos;
    for (size_t k = 0; k < texts.size(); ++k) {
      // Searches again from `from` after each read, so a text split across two reads is still
      // found.
      const size_t at = seen.find(texts[k], from);
      // npos is the largest size_t, so a missing text never wins. When two texts match at the same
      // place, the one listed first does.
      if (at < first_at) {
        first_at = at;
        first = static_cast<int>(k);
      }
    }
    if (first >= 0) {
      // "Ships[100]>" found at 20 is 11 long, so the next search starts at 31.
      from = first_at + texts[static_cast<size_t>(first)].size();
      return first;
    }
    pollfd ready{output, POLLIN, 0};
    const int left = MillisecondsLeft(deadline);
    if (left == 0 || poll(&ready, 1, left) <= 0) return -1;
    char buffer[65536];
    const ssize_t n = read(output, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    seen.append(buffer, static_cast<size_t>(n));
  }
}

// Leaves `from` alone, so WaitForAny can still search what was gathered here.
void ProgramScreen::ReadToClose(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    pollfd ready{output, POLLIN, 0};
    const int left = MillisecondsLeft(deadline);
    if (left == 0 || poll(&ready, 1, left) <= 0) return;
    char buffer[65536];
    const ssize_t n = read(output, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    seen.append(buffer, static_cast<size_t>(n));
  }
}

void ProgramScreen::Type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(input, keys.data(), keys.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program is gone; the next read says so
    // write may take only part of the keys; the rest goes out on the next round.
    keys.remove_prefix(static_cast<size_t>(n));
  }
}

void ProgramScreen::Close() {
  // A caller's socket is both input and output and must be closed once, since a second close could
  // hit a descriptor reused meanwhile.
  if (output >= 0 && output != input) close(output);
  if (input >= 0) close(input);
  input = output = -1;
}
