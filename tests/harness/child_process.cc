/*
 * Forks a test's function into a child and later gathers its standard error and exit status.
 * StartChild hands back the pid and the read end of the error pipe; WaitChild reads that pipe
 * until it closes or time runs out, and only then reaps the child, so a child with much to report
 * cannot block on a full pipe.
 */
#include "tests/harness/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/program_exit.h"

namespace {

void Place(int from, int to) {
  if (from == to) {
    // dup2 onto the same number would change nothing, so the close-on-exec flag is cleared by
    // hand.
    fcntl(to, F_SETFD, 0);
  } else if (from < 0) {
    close(to);
  } else {
    dup2(from, to);
  }
}

}  // namespace

ChildProcess StartChild(const std::function<int()>& body, int stdin_fd, int stdout_fd,
                        const std::vector<int>& close_in_child) {
  int err_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return {};
  // Text still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    for (int fd : close_in_child) close(fd);
    Place(stdin_fd, STDIN_FILENO);
    Place(stdout_fd, STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    ExitProgram(body());
  }
  // While the test held this write end open, WaitChild would never read the end of the pipe.
  close(err_pipe[1]);
  return {pid, err_pipe[0]};
}

ChildResult WaitChild(ChildProcess& child, int timeout_ms) {
  ChildResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (child.err_fd >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    struct pollfd p {child.err_fd, POLLIN, 0};
    int ready = left > 0 ? poll(&p, 1, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      result.timed_out = true;
      kill(child.pid, SIGKILL);
      break;
    }
    char buffer[4096];
    ssize_t n = read(child.err_fd, buffer, sizeof buffer);
    if (n > 0) {
      result.err.append(buffer, static_cast<size_t>(n));
    } else if (!(n < 0 && errno == EINTR)) {
      break;
    }
  }
  if (child.err_fd >= 0) close(child.err_fd);
  child.err_fd = -1;
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed at the deadline gives 128 + 9 = 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}
