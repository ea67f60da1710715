// A program waiting for an answer blocks; it does not spin.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct Probe {
  pid_t pid = -1;
  int to_keyboard = -1;
  int from_screen = -1;
  int from_log = -1;  // standard error: the local lines of a caller's program

  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
  // A test that fails midway leaves no program behind.
  ~Probe() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      Wait();
    }
    for (int fd : {to_keyboard, from_screen, from_log}) {
      if (fd >= 0) close(fd);
    }
  }
};

void StartProbe(Probe& probe, const char* mode) {
  int keyboard[2], screen[2], log[2];
  if (pipe(keyboard) != 0 || pipe(screen) != 0 || pipe(log) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(keyboard[0], STDIN_FILENO);
    dup2(screen[1], STDOUT_FILENO);
    dup2(log[1], STDERR_FILENO);
    for (int fd : {keyboard[0], keyboard[1], screen[0], screen[1], log[0], log[1]}) close(fd);
    execl(KORVANE_BIN_DIR "/door_wait_probe", "door_wait_probe", mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(keyboard[0]);
  close(screen[1]);
  close(log[1]);
  probe.pid = pid;
  probe.to_keyboard = keyboard[1];
  probe.from_screen = screen[0];
  probe.from_log = log[0];
}

// Reads the screen until it holds text, or the program's output ends.
std::string ReadUntil(int fd, const std::string& text) {
  std::string seen;
  char buffer[256];
  while (seen.find(text) == std::string::npos) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<size_t>(n));
  }
  return seen;
}

// User plus system time of a running process, in seconds.
double ProcessorSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stol(field);  // utime, stime
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Local keyboard and screen, or a caller on standard input and output (the
// local lines then go to standard error).
constexpr const char* kModes[] = {"local", "caller"};

TEST(WaitingTest, AProgramWaitingAtAPromptUsesNoProcessorTime) {
  for (const char* mode : kModes) {
    Probe probe;
    StartProbe(probe, mode);
    ASSERT_GT(probe.pid, 0);
    std::string prompt = ReadUntil(probe.from_screen, "<[Y]/N> ");
    ASSERT_EQ(prompt, "\"Keep waiting\" <[Y]/N> ") << mode;

    double before = ProcessorSeconds(probe.pid);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    double spent = ProcessorSeconds(probe.pid) - before;
    // A spinning wait would take nearly all of the two seconds.
    EXPECT_LT(spent, 0.2) << mode;

    ASSERT_EQ(write(probe.to_keyboard, "n\r", 2), 2);
    std::string rest = ReadUntil(probe.from_screen, "answered no\r\n");
    EXPECT_EQ(rest, "n\r\r\nanswered no\r\n") << mode;
    int status = probe.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode;
  }
}

// The end of the local keyboard ends a local program; the end of the
// caller's input is a hang-up.
TEST(WaitingTest, NobodyLeftToAnswerEndsTheProgram) {
  struct Case {
    const char* mode;
    std::string local_lines;
  } cases[] = {
      {"local", "abnormal exit\r\n"},
      {"caller", "lost carrier...\r\nabnormal exit\r\n"},
  };
  for (const Case& c : cases) {
    Probe probe;
    StartProbe(probe, c.mode);
    ASSERT_GT(probe.pid, 0);
    ReadUntil(probe.from_screen, "<[Y]/N> ");
    close(probe.to_keyboard);
    probe.to_keyboard = -1;
    int local = c.mode == std::string("local") ? probe.from_screen : probe.from_log;
    std::string seen = ReadUntil(local, "abnormal exit\r\n");
    EXPECT_NE(seen.find(c.local_lines), std::string::npos) << c.mode << ": " << seen;
    int status = probe.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.mode;
  }
}

}  // namespace
