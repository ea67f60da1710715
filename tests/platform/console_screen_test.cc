// The full-screen console on a pseudo-terminal: a forked child runs the
// console with the pty as its standard input and output, the test plays the
// terminal's other side, and the child reports the keys it read on a pipe.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"

namespace {

constexpr int kTimeoutMs = 10000;

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A child process whose standard input, output and error are a pty.
struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  int slave = -1;   // kept open here, so the modes can be read after the child
  int reports = -1;
  std::string screen;   // every byte the child put on the terminal
  std::string report;   // what the child wrote on the report pipe
  termios initial{};    // the terminal's modes before the child started
  int status = 0;
  bool exited = false;

  ~PtyChild() {
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(master);
    close(slave);
    close(reports);
  }

  void Start(const std::function<void(int report_fd)>& body) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    // Output as sent, without CR added before LF, so that bytes compare exactly.
    tcgetattr(slave, &initial);
    initial.c_oflag &= ~OPOST;
    tcsetattr(slave, TCSANOW, &initial);
    tcgetattr(slave, &initial);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      close(master);
      close(p[0]);
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
      close(slave);
      setenv("TERM", "xterm", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      body(p[1]);
      _exit(0);
    }
    close(p[1]);
    reports = p[0];
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Collects the child's output until done() holds, the child has ended
  // (for until_exit), or the time is up. False on time-out.
  bool Pump(const std::function<bool()>& done, bool until_exit = false) {
    long long deadline = MonotonicMilliseconds() + kTimeoutMs;
    for (;;) {
      if (!until_exit && done()) return true;
      if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
      if (exited && !Drain(0)) return until_exit || done();
      long long left = deadline - MonotonicMilliseconds();
      if (left <= 0) return false;
      Drain(static_cast<int>(std::min(left, 50LL)));
    }
  }

 private:
  // Reads whatever arrives within wait_ms; true when something did.
  bool Drain(int wait_ms) {
    pollfd fds[2] = {{master, POLLIN, 0}, {reports, POLLIN, 0}};
    if (poll(fds, 2, wait_ms) <= 0) return false;
    bool got = false;
    char buffer[4096];
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) screen.append(buffer, n), got = true;
    }
    if (fds[1].revents & POLLIN) {
      ssize_t n = read(reports, buffer, sizeof buffer);
      if (n > 0) report.append(buffer, n), got = true;
    }
    return got;
  }
};

termios ModesOf(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  return modes;
}

void Report(int fd, const std::string& text) {
  ssize_t n = write(fd, text.data(), text.size());
  (void)n;
}

TEST(ScreenConsole, ShowsUtf8TextReadsFunctionKeysAndRestoresTheTerminal) {
  PtyChild child;
  child.Start([](int report_fd) {
    ConsoleOpen(true);
    ConsoleSetWindow(1, 1, 80, 23);
    ConsoleClearWindow();
    ConsoleWriteLine("Korvane console \xB3 ready");
    ConsoleSetWindow(1, 24, 80, 25);
    ConsoleSetColours(14, 2);
    ConsoleClearWindow();
    ConsoleWrite("On<CHAT>Off");
    ConsoleSetColours(7, 0);
    ConsoleSetWindow(1, 1, 80, 23);
    ConsoleGotoXY(1, 2);
    ConsoleFlush();
    for (int i = 0; i < 13; ++i) Report(report_fd, std::to_string(ConsoleReadKey()) + " ");
    ConsoleWriteLine("Goodbye");
    ConsoleShutdown();
  });
  ASSERT_NO_FATAL_FAILURE();
  const termios& before = child.initial;
  const std::string ready = "Korvane console \u2502 ready";
  auto shown = [&](const std::string& text) { return child.screen.find(text) != std::string::npos; };
  ASSERT_TRUE(child.Pump([&] { return shown(ready) && shown("On<CHAT>Off"); })) << child.screen;
  EXPECT_FALSE(SameModes(before, ModesOf(child.slave)));  // the console has the terminal

  // F1 F5 F7 F9 F10, a letter, the Backspace key, and a lone Escape last.
  child.Type("\x1bOP\x1b[15~\x1b[18~\x1b[20~\x1b[21~a\x7f\x1b");
  ASSERT_TRUE(child.Pump([] { return false; }, true)) << child.report;
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(child.report, "0 59 0 63 0 65 0 67 0 68 97 8 27 ");
  EXPECT_TRUE(SameModes(before, ModesOf(child.slave)));

  // Back on the normal screen, the text window's last lines are repeated.
  size_t page_left = child.screen.rfind("\x1b[?1049l");
  ASSERT_NE(page_left, std::string::npos);
  std::string after = child.screen.substr(page_left);
  EXPECT_NE(after.find(ready + "\r\nGoodbye\r\n"), std::string::npos) << after;
  EXPECT_EQ(after.find("On<CHAT>Off"), std::string::npos);
}

TEST(ScreenConsole, FatalSignalRestoresTheTerminal) {
  PtyChild child;
  child.Start([](int) {
    ConsoleOpen(true);
    ConsoleWriteLine("about to fail");
    ConsoleReadKey();
    std::abort();
  });
  ASSERT_NO_FATAL_FAILURE();
  const termios& before = child.initial;
  ASSERT_TRUE(child.Pump([&] { return child.screen.find("about to fail") != std::string::npos; }));
  EXPECT_FALSE(SameModes(before, ModesOf(child.slave)));
  child.Type("q");
  ASSERT_TRUE(child.Pump([] { return false; }, true));
  ASSERT_TRUE(WIFSIGNALED(child.status));
  EXPECT_EQ(WTERMSIG(child.status), SIGABRT);
  EXPECT_TRUE(SameModes(before, ModesOf(child.slave)));
  EXPECT_NE(child.screen.rfind("\x1b[?1049l"), std::string::npos);  // normal screen again
}

// A terminal that cannot be driven gives a plain console, and the terminal
// and the program's own fatal-signal handling stay as they were.
TEST(ScreenConsole, AnUnknownTerminalGivesAPlainConsoleAndChangesNothing) {
  PtyChild child;
  child.Start([](int report_fd) {
    setenv("TERM", "korvane-unknown-terminal", 1);
    struct sigaction own {};
    own.sa_handler = [](int) { _exit(9); };
    sigaction(SIGABRT, &own, nullptr);
    ConsoleOpen(true);
    ConsoleWriteLine("plain text");
    ConsoleFlush();
    struct sigaction now {};
    sigaction(SIGABRT, nullptr, &now);
    Report(report_fd, CurrentConsoleMode() == ConsoleMode::Plain ? "plain, " : "screen, ");
    Report(report_fd, now.sa_handler == own.sa_handler ? "handler kept" : "handler lost");
  });
  ASSERT_NO_FATAL_FAILURE();
  ASSERT_TRUE(child.Pump([] { return false; }, true));
  EXPECT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(child.report, "plain, handler kept");
  EXPECT_EQ(child.screen, "plain text\r\n");
  EXPECT_TRUE(SameModes(child.initial, ModesOf(child.slave)));
}

// A terminal smaller than the PC's screen would cut the screen off.
TEST(ScreenConsole, ATerminalSmallerThan80By25GivesOneLineAndAPlainConsole) {
  PtyChild child;
  child.Start([](int report_fd) {
    winsize small{};
    small.ws_row = 24;
    small.ws_col = 100;
    ioctl(STDOUT_FILENO, TIOCSWINSZ, &small);
    ConsoleOpen(true);
    ConsoleWriteLine("plain text");
    ConsoleFlush();
    Report(report_fd, CurrentConsoleMode() == ConsoleMode::Plain ? "plain" : "screen");
  });
  ASSERT_NO_FATAL_FAILURE();
  ASSERT_TRUE(child.Pump([] { return false; }, true));
  EXPECT_EQ(child.report, "plain");
  EXPECT_EQ(child.screen,
            "The local screen is 100 x 24, smaller than 80 x 25: the local console shows plain lines.\r\n"
            "plain text\r\n");
  EXPECT_TRUE(SameModes(child.initial, ModesOf(child.slave)));
}

// The plain console on the sysop's terminal (too small for the screen, or of
// a kind the screen cannot drive) still reads keys as the screen does: one at
// a time, unechoed (the program echoes answers itself), function keys and
// Backspace included; the terminal gets its modes back at the end.
TEST(ScreenConsole, APlainConsoleOnTheTerminalGivesKeysUnechoedAndRestoresIt) {
  const struct {
    const char* term;
    unsigned short rows, columns;
    const char* first_line;
  } cases[] = {
      {"xterm", 24, 79, "The local screen is 79 x 24, smaller than 80 x 25: the local console shows plain lines.\r\n"},
      {"korvane-unknown-terminal", 25, 80, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    PtyChild child;
    child.Start([&c](int report_fd) {
      setenv("TERM", c.term, 1);
      winsize size{};
      size.ws_row = c.rows;
      size.ws_col = c.columns;
      ioctl(STDOUT_FILENO, TIOCSWINSZ, &size);
      ConsoleOpen(true);
      ConsoleWriteLine("ready");
      for (int i = 0; i < 6; ++i) Report(report_fd, std::to_string(ConsoleReadKey()) + " ");
      ConsoleShutdown();
    });
    ASSERT_NO_FATAL_FAILURE();
    const termios& before = child.initial;
    ASSERT_TRUE(child.Pump([&] { return child.screen.find("ready\r\n") != std::string::npos; }));
    EXPECT_FALSE(SameModes(before, ModesOf(child.slave)));
    // Two letters without Enter, Backspace, F1, and Enter as CR.
    child.Type("ab\x7f\x1bOP\r");
    ASSERT_TRUE(child.Pump([] { return false; }, true)) << child.report;
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(child.report, "97 98 8 0 59 13 ");
    EXPECT_EQ(child.screen, std::string(c.first_line) + "ready\r\n");
    EXPECT_TRUE(SameModes(before, ModesOf(child.slave)));
  }
}

TEST(ScreenConsole, DetachedBeforeFirstUseNeverTouchesTheTerminal) {
  PtyChild child;
  child.Start([](int) {
    unsetenv("KORVANE_LOCAL_LOG");
    ConsoleOpen(true);
    // What start-up does before the parameter file is read.
    ConsoleSetWindow(1, 1, 80, 23);
    ConsoleSetColours(7, 0);
    ConsoleClearWindow();
    ConsoleDetach();
    ConsoleWriteLine("local copy");
    ConsoleShutdown();
  });
  ASSERT_NO_FATAL_FAILURE();
  const termios& before = child.initial;
  ASSERT_TRUE(child.Pump([] { return false; }, true));
  EXPECT_TRUE(WIFEXITED(child.status));
  // Standard error is the caller's terminal too: the local copy goes nowhere.
  EXPECT_EQ(child.screen, "");
  EXPECT_TRUE(SameModes(before, ModesOf(child.slave)));
}

}  // namespace
