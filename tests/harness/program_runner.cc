/*
 * Runs a program in a given directory and plays its user through pipes. RunProgram prepares
 * arguments and environment, forks, and hands the parent's pipe ends to Exchange, which in one
 * poll loop feeds standard input as the output shows the awaited texts and collects both outputs.
 * When the outputs close or the deadline passes, RunProgram closes what is left, kills the program
 * if it was late, and reaps it.
 */
#include "tests/harness/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

// Close-on-exec matters: the program keeps only the copies dup2 makes on 0, 1 and 2. If it
// inherited the write end of its own input, it would never see that input end.
Pipe MakePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  return {fds[0], fds[1]};
}

// Setting -1 makes a second close harmless, and the loop in Exchange reads it as closed.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// For "A=b=c" the key is "A"; an entry without an equals sign is its own key.
std::string KeyOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's environment, less what the request unsets or replaces, plus
// what it adds.
std::vector<std::string> ChildEnvironment(const RunRequest& request) {
  std::vector<std::string> dropped = request.unset;
  // Replaced keys are dropped first, so that the program does not find an inherited value ahead of
  // the new one.
  for (const auto& [key, value] : request.environment) dropped.push_back(key);
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (std::find(dropped.begin(), dropped.end(), KeyOf(entry)) == dropped.end()) {
      entries.push_back(entry);
    }
  }
  for (const auto& [key, value] : request.environment) entries.push_back(key + "=" + value);
  return entries;
}

// The pointers lead into texts, which must therefore outlive the list and not change; the closing
// null is what execve needs to find the end.
std::vector<char*> PointerList(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// What is still to be written to standard input: the first input at once,
// each step's input once the output shows its text.
struct InputFeed {
  const RunRequest& request;
  std::string pending;
  size_t written = 0;
  size_t next_step = 0;
  size_t search_from = 0;  // in the output, past the last step's text

  // pending only grows and written counts from its start, so equality means that all input
  // released so far has been sent.
  bool Waiting() const { return written == pending.size(); }
  bool Finished() const { return Waiting() && next_step == request.steps.size(); }

  // Releases the steps whose texts the output now shows.
  void Release(const std::string& out) {
    // Stops after a step with input, since that input must be written before the next text is
    // looked for; a step with empty input lets the loop go straight on.
    while (Waiting() && next_step < request.steps.size()) {
      const InputStep& step = request.steps[next_step];
      size_t found = out.find(step.after, search_from);
      if (found == std::string::npos) return;
      // The same prompt awaited twice needs two appearances: "Save Msg?" found at 100 moves the
      // search to 109, so the second step cannot match the first prompt again.
      search_from = found + step.after.size();
      pending += step.input;
      ++next_step;
    }
  }
};

// Feeds the input and collects both outputs until the program closes them,
// or until the deadline.
bool Exchange(Pipe& in, Pipe& out, Pipe& err, const RunRequest& request, ProgramRun& run,
              std::chrono::steady_clock::time_point deadline) {
  InputFeed feed{request, request.input};
  while (out.read_end >= 0 || err.read_end >= 0) {
    feed.Release(run.out);
    // The program sees the end of its input only after the last step has been sent.
    if (feed.Finished()) CloseFd(in.write_end);
    pollfd fds[3];
    int count = 0;
    auto watch = [&](int fd, short events) {
      if (fd >= 0) fds[count++] = {fd, events, 0};
    };
    watch(out.read_end, POLLIN);
    watch(err.read_end, POLLIN);
    // Watched only with something to send, because a pipe with room is always writable and poll
    // would return at once, over and over.
    if (!feed.Waiting()) watch(in.write_end, POLLOUT);
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    int ready = poll(fds, static_cast<nfds_t>(count), static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in.write_end) {
        ssize_t n = write(in.write_end, feed.pending.data() + feed.written,
                          feed.pending.size() - feed.written);
        if (n > 0) feed.written += static_cast<size_t>(n);
        // Usually the program has closed its input. The rest stays unsent, and the loop goes on
        // collecting output.
        if (n < 0 && errno != EINTR && errno != EAGAIN) CloseFd(in.write_end);
        continue;
      }
      char block[4096];
      ssize_t n = read(fds[i].fd, block, sizeof block);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      bool is_out = fds[i].fd == out.read_end;
      if (n <= 0) {
        CloseFd(is_out ? out.read_end : err.read_end);
      } else {
        (is_out ? run.out : run.err).append(block, static_cast<size_t>(n));
      }
    }
  }
  CloseFd(in.write_end);
  return true;
}

}  // namespace

std::string ProgramPath(const std::string& name) { return std::string(KORVANE_BIN_DIR) + "/" + name; }

ProgramRun RunProgram(const std::string& program, const std::string& directory,
                      const RunRequest& request) {
  // Without this a write to a program that has gone would end the test itself; now it fails with
  // EPIPE. The setting stays for the rest of the test process.
  signal(SIGPIPE, SIG_IGN);  // a program may end before reading all its input
  ProgramRun run;
  std::vector<std::string> argument_texts{program};
  argument_texts.insert(argument_texts.end(), request.arguments.begin(), request.arguments.end());
  // Built before the fork, so the child has little to do but redirect, change directory and call
  // execve.
  std::vector<std::string> environment_texts = ChildEnvironment(request);
  std::vector<char*> argv = PointerList(argument_texts);
  std::vector<char*> envp = PointerList(environment_texts);

  Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
  pid_t child = fork();
  if (child == 0) {
    dup2(in.read_end, STDIN_FILENO);
    dup2(out.write_end, STDOUT_FILENO);
    dup2(err.write_end, STDERR_FILENO);
    // _exit skips the test's own exit handlers and buffers in the child; 126 means the directory
    // could not be entered, 127 that the program could not be started.
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // The parent's copies of the child's ends have to go, or the outputs would never reach their
  // end.
  CloseFd(in.read_end);
  CloseFd(out.write_end);
  CloseFd(err.write_end);
  if (child < 0) {
    CloseFd(in.write_end);
    CloseFd(out.read_end);
    CloseFd(err.read_end);
    return run;
  }
  // A blocking write to a full pipe could stall the test while the program itself waits for its
  // output to be read.
  fcntl(in.write_end, F_SETFL, O_NONBLOCK);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(request.timeout_seconds);
  if (!Exchange(in, out, err, request, run, deadline)) {
    run.timed_out = true;
    kill(child, SIGKILL);
  }
  CloseFd(in.write_end);
  CloseFd(out.read_end);
  CloseFd(err.read_end);
  int status = 0;
  // Also reached after the kill, so that no zombie is left behind.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}
