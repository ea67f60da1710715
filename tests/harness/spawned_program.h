// Starts a program as a process of its own, for a test or a benchmark that
// measures it or kills it from outside, and collects what it prints.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

struct SpawnRequest {
  std::vector<std::string> argv{};  // argv[0] is the program's path
  std::string directory{};          // its current directory; empty: this one's
  char* const* envp = environ;
  int output_fd = -1;  // its standard output; -1: /dev/null
  std::vector<int> close_in_child{};  // the starter's own ends of a connection
};

// Standard input and standard error are /dev/null. The process's id; 0 when
// it could not be started.
inline pid_t SpawnProgram(const SpawnRequest& request) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!request.directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, request.directory.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (request.output_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, request.output_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (int fd : request.close_in_child) posix_spawn_file_actions_addclose(&actions, fd);
  std::vector<char*> argv;
  for (const std::string& argument : request.argv) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), request.envp) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Everything read from fd until the other end closes.
inline std::string ReadToEnd(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
  return text;
}
