// A door waiting for a remote caller who types nothing sleeps in poll(): over
// two seconds of waiting it uses next to no processor time, whether the
// sysop's keyboard has ended or stays open and silent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/callers/caller_game.h"
#include "tests/callers/caller_line.h"
#include "tests/harness/fd_io.h"

namespace {

// User plus system time of a running process, in seconds; -1 when unknown.
double ProcessorSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t end_of_name = text.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  std::istringstream fields(text.substr(end_of_name + 1));
  std::string field;
  long user = -1, system = -1;
  // Fields 3 (state) to 15 (system time).
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) user = std::stol(field);
    if (n == 15) system = std::stol(field);
  }
  if (user < 0 || system < 0) return -1;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waiting costs a wake-up a second at most; a spin would use the whole time.
constexpr double kIdleBound = 0.2;

TEST(CallerIdle, AWaitingDoorUsesNoProcessorTime) {
  if (NearMidnight()) GTEST_SKIP() << kNearMidnight;
  CallerLine ended_keyboard(CallerFamily::SocketPassed);
  CallerLine silent_keyboard(CallerFamily::SocketPassed);
  int sysop[2];
  ASSERT_EQ(pipe2(sysop, O_CLOEXEC), 0);
  silent_keyboard.door_stdin = sysop[0];
  CallerGame first_game(ended_keyboard), second_game(silent_keyboard);
  DoorRun first(DialogueDoorPath(), first_game.dir.path, ended_keyboard);
  DoorRun second(DialogueDoorPath(), second_game.dir.path, silent_keyboard);
  close(sysop[0]);
  ASSERT_TRUE(ended_keyboard.DoorStarted());
  ASSERT_TRUE(silent_keyboard.DoorStarted());
  ASSERT_NE(ReadUntil(ended_keyboard.screen, "Command<-[H],L,Q->?").find("?"), std::string::npos);
  ASSERT_NE(ReadUntil(silent_keyboard.screen, "Command<-[H],L,Q->?").find("?"), std::string::npos);

  double first_before = ProcessorSeconds(first.child.pid);
  double second_before = ProcessorSeconds(second.child.pid);
  ASSERT_GE(first_before, 0);
  ASSERT_GE(second_before, 0);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  double first_used = ProcessorSeconds(first.child.pid) - first_before;
  double second_used = ProcessorSeconds(second.child.pid) - second_before;

  EXPECT_LT(first_used, kIdleBound) << "keyboard ended";
  EXPECT_LT(second_used, kIdleBound) << "keyboard open and silent";
  EXPECT_FALSE(WaitReadable(ended_keyboard.screen, 0)) << "nothing was sent meanwhile";
  ended_keyboard.HangUp();
  silent_keyboard.HangUp();
  EXPECT_EQ(first.Wait().exit_code, 0);
  EXPECT_EQ(second.Wait().exit_code, 0);
  close(sysop[1]);
}

}  // namespace
