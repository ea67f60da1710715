// Runs a piece of a test in a child process with chosen standard input and
// output, as a BBS would start a door, while the test talks to it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ChildProcess {
  pid_t pid = -1;
  int err_fd = -1;  // read end of the child's standard error
};

struct ChildResult {
  int exit_code = -1;  // 128 + signal number when killed by a signal
  std::string err;     // everything the child wrote to standard error
  bool timed_out = false;
};

// Forks. In the child, stdin_fd and stdout_fd become standard input and
// output (-1: that descriptor is closed), standard error goes to a pipe, the
// test's own ends (close_in_child, e.g. a pty master or a socket's other half)
// are closed, and the child ends through ExitProgram with body's return value
// (so the clean-up steps run and the local console is flushed).
ChildProcess StartChild(const std::function<int()>& body, int stdin_fd, int stdout_fd,
                        const std::vector<int>& close_in_child = {});

// Collects standard error and waits for the end; after timeout_ms the child
// is killed and timed_out set.
ChildResult WaitChild(ChildProcess& child, int timeout_ms = 10000);
