/*
 * Builds the caller's end of a line, starts the door on the other end and carries the talk between
 * them. A CallerLine makes the descriptors and notes what the door must be given; DoorRun copies
 * those notes into a child process, so the line has to be complete before it. DoorStarted comes
 * after the door is started, because it closes the door's descriptors here and accepts the
 * connection where the door makes one. From then on CallScreen and PlayCall read and type through
 * the line's two descriptors until HangUp.
 */
#include "tests/callers/caller_line.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "tests/harness/fd_io.h"
#include "tests/harness/listening_socket.h"
#include "tests/harness/scratch_files.h"

namespace {

using Clock = std::chrono::steady_clock;

// Leaves -1 behind, so closing again does nothing: the destructor can repeat a HangUp the test
// already made.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// A deadline already 250 ms past gives 0, not -250.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

int OpenCloseOnExec(const char* path, int flags) { return open(path, flags | O_CLOEXEC, 0644); }

}  // namespace

const char* FamilyName(CallerFamily family) {
  switch (family) {
    case CallerFamily::ModemPty: return "Inter on a modem pty";
    case CallerFamily::StdioPty: return "Fossil on a cooked pty";
    case CallerFamily::StdioPipes: return "Fossil on pipes";
    case CallerFamily::SocketPassed: return "Modem, socket pair passed by number";
    case CallerFamily::TcpConnect: return "Modem, TCP connection to 127.0.0.1";
    case CallerFamily::UnixConnect: return "Modem, Unix-domain connection";
  }
  return "?";
}

CallerLine::CallerLine(CallerFamily family) : family(family) {
  signal(SIGPIPE, SIG_IGN);  // the door may be gone when the caller types
  switch (family) {
    case CallerFamily::ModemPty:
      // The test keeps the slave open as a modem keeps its line.
      pty_ = std::make_unique<PtyPair>(true);
      keyboard = screen = pty_->master;
      comm_routines = "Inter";
      environment = {{"KORVANE_COM1", pty_->slave_path}};
      break;
    case CallerFamily::StdioPty:
      pty_ = std::make_unique<PtyPair>(true);
      keyboard = screen = pty_->master;
      comm_routines = "Fossil";
      door_stdin = door_stdout = pty_->slave;
      break;
    case CallerFamily::StdioPipes: {
      int in[2], out[2];
      // On failure keyboard stays -1, which DoorStarted then reports as false.
      if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
      keyboard = in[1];
      screen = out[0];
      door_stdin = in[0];
      door_stdout = out[1];
      // While this process holds out[1], reading the screen could never meet the end of the
      // output, even with the door gone.
      door_ends_ = {in[0], out[1]};
      comm_routines = "Fossil";
      break;
    }
    case CallerFamily::SocketPassed: {
      int pair[2];
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
      keyboard = screen = pair[1];
      // The end is created close-on-exec; being listed here has the child clear that flag, so the
      // number named in the options is still open in the door.
      door_keeps = {pair[0]};
      door_ends_ = {pair[0]};
      options = {"--socket-fd", std::to_string(pair[0])};
      comm_routines = "Modem";
      break;
    }
    case CallerFamily::TcpConnect: {
      int port = 0;
      // No descriptor for the caller exists yet: keyboard and screen stay -1 until DoorStarted
      // accepts.
      listener_ = ListenOnLoopback(port);
      options = {"--connect", "127.0.0.1:" + std::to_string(port)};
      comm_routines = "Modem";
      break;
    }
    case CallerFamily::UnixConnect: {
      socket_dir_ = std::make_unique<ScratchDirectory>();
      std::string path = socket_dir_->PathOf("bbs.sock");
      listener_ = ListenOnPath(path);
      options = {"--connect", "unix:" + path};
      comm_routines = "Modem";
      break;
    }
  }
}

CallerLine::~CallerLine() {
  HangUp();
  // Still filled only when DoorStarted never ran.
  for (int& fd : door_ends_) CloseFd(fd);
  CloseFd(listener_);
}

bool CallerLine::DoorStarted(int timeout_ms) {
  for (int& fd : door_ends_) CloseFd(fd);
  door_ends_.clear();
  // The door's standard input and output on the pty are its own now; the
  // caller's end sees the line close when the door ends.
  if (family == CallerFamily::StdioPty) pty_->CloseSlave();
  if (listener_ < 0) return keyboard >= 0;
  if (!WaitReadable(listener_, timeout_ms)) return false;
  keyboard = screen = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  // One connection is all a line takes; with listener_ at -1, a later call just tells whether
  // keyboard is open.
  CloseFd(listener_);
  return keyboard >= 0;
}

void CallerLine::LimitReceiveBuffer(int bytes) {
  // Set on the listener because an accepted socket inherits its buffer size.
  if (listener_ >= 0) setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void CallerLine::HangUp() {
  if (pty_) {
    pty_->HangUp();
    // The pair deals with its own descriptors, so these copies are only forgotten, not closed.
    keyboard = screen = -1;
    return;
  }
  // Where both are one descriptor it must be closed once, since its number may soon belong to
  // another file.
  if (screen != keyboard) CloseFd(screen);
  CloseFd(keyboard);
  screen = -1;
}

DoorRun::DoorRun(const std::string& program, const std::string& directory, CallerLine& line,
                 const Environment& extra_environment) {
  int door_in = line.door_stdin, door_out = line.door_stdout;
  int null_in = -1, local_out = -1;
  if (door_in < 0) door_in = null_in = OpenCloseOnExec("/dev/null", O_RDONLY);
  if (door_out < 0) {
    local_screen_path = directory + "/local-screen.txt";
    door_out = local_out = OpenCloseOnExec(local_screen_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
  }
  std::vector<std::string> arguments{program, "KorvaPrm.Txt"};
  arguments.insert(arguments.end(), line.options.begin(), line.options.end());
  Environment environment = line.environment;
  // Placed last so that an extra variable overrides the line's own of the same name.
  environment.insert(environment.end(), extra_environment.begin(), extra_environment.end());
  std::vector<int> keeps = line.door_keeps;
  const bool stderr_is_stdout = line.door_stderr_is_stdout;
  const bool leads_session = line.door_leads_session;
  child = StartChild(
      [=]() mutable {
        if (chdir(directory.c_str()) != 0) return 126;
        // Cleared before the line's settings go in, so that values from the tester's own shell
        // don't steer the door.
        for (const char* name : {"KORVANE_COM1", "KORVANE_COM2", "KORVANE_SOCKET_FD",
                                 "KORVANE_CONNECT", "KORVANE_LOCAL_LOG", "FAKETIME"}) {
          unsetenv(name);
        }
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        // Done in the child, so the descriptors stay close-on-exec in the test itself.
        for (int fd : keeps) fcntl(fd, F_SETFD, 0);
        if (stderr_is_stdout) dup2(STDOUT_FILENO, STDERR_FILENO);
        // setsid comes first: only a session leader can take a controlling terminal.
        if (leads_session && (setsid() < 0 || ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0)) return 125;
        signal(SIGPIPE, SIG_DFL);  // as a BBS starts its doors
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        return 127;
      },
      door_in, door_out);
  // Only what was opened here is closed; the line's own ends are left to DoorStarted.
  if (null_in >= 0) close(null_in);
  if (local_out >= 0) close(local_out);
}

DoorRun::~DoorRun() {
  if (reaped || child.pid <= 0) return;
  kill(child.pid, SIGKILL);
  WaitChild(child, 5000);
}

const ChildResult& DoorRun::Wait(int timeout_ms) {
  if (!reaped && child.pid > 0) {
    result = WaitChild(child, timeout_ms);
    reaped = true;
  }
  return result;
}

// The standard error part is empty until Wait has collected the result.
std::string DoorRun::LocalScreen() const {
  std::string text = local_screen_path.empty() ? "" : ReadFileText(local_screen_path);
  return text + result.err;
}

bool CallScreen::WaitFor(std::string_view text, int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  size_t found;
  // Searches again from the same place after each read, so a text split between two reads is
  // found.
  while ((found = seen.find(text, from)) == std::string::npos) {
    if (!WaitReadable(line.screen, MillisecondsLeft(deadline))) return false;
    char buffer[4096];
    ssize_t n = read(line.screen, buffer, sizeof buffer);
    // A signal merely interrupted the read; the deadline still runs on.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
  }
  // The 19 characters of "Command<-[H],L,Q->?" found at 40 move this to 59, so the same prompt
  // can't match twice.
  from = found + text.size();
  return true;
}

void CallScreen::Type(std::string_view bytes) { WriteAll(line.keyboard, bytes); }

std::string PlayCall(CallerLine& line, const std::vector<CallStep>& steps, int timeout_ms) {
  CallScreen screen{line};
  for (const CallStep& step : steps) {
    if (!screen.WaitFor(step.after, timeout_ms)) break;
    screen.Type(step.typed);
  }
  return screen.seen;
}
