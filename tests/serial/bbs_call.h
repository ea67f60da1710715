// socat playing the BBS on a free TCP port and Debian's telnet client as
// the caller connected to it, for the end-to-end tests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/harness/child_process.h"
#include "tests/harness/fd_io.h"

inline int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

inline ChildProcess Exec(std::vector<std::string> args, int stdin_fd, int stdout_fd,
                         const std::vector<int>& close_in_child = {}) {
  return StartChild(
      [args]() mutable {
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        return 127;
      },
      stdin_fd, stdout_fd, close_in_child);
}

// The BBS on a free port and a caller connected to it.
struct Call {
  ChildProcess bbs;
  ChildProcess caller;
  int keyboard = -1;  // what the caller types
  int screen = -1;    // what the caller's telnet shows

  explicit Call(const std::string& door_address) {
    int port = FreePort();
    bbs = Exec({"socat", "-d", "-d",
                "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr", door_address},
               -1, -1);
    ReadUntil(bbs.err_fd, "listening on");
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    caller = Exec({"telnet", "127.0.0.1", std::to_string(port)}, in[0], out[1], {in[1], out[0]});
    close(in[0]);
    close(out[1]);
    keyboard = in[1];
    screen = out[0];
  }

  // The call is over: the door has ended it, or hang_up drops the caller's
  // connection (his telnet goes away). Both programs must end.
  std::pair<ChildResult, ChildResult> End(bool hang_up = false) {
    if (hang_up) kill(caller.pid, SIGKILL);
    if (keyboard >= 0) close(keyboard);
    keyboard = -1;
    ReadQuiet(screen, 300);
    ChildResult telnet = WaitChild(caller, 5000);
    ChildResult socat = WaitChild(bbs, 5000);
    close(screen);
    return {telnet, socat};
  }
};
