// The fixture of the door framework's tests: a caller on the recording
// driver, a fresh session, and an abnormal exit that a death test can see.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/hooks.h"
#include "platform/console.h"
#include "tests/harness/recording_driver.h"

inline constexpr int kAbnormalExitCode = 3;

// In a death test's child: says so and ends with kAbnormalExitCode. In the
// test process itself an abnormal exit is a failure of the test, reported by
// the exception, and the other tests go on.
[[noreturn]] inline void AbnormalExitForTest() {
  ConsoleFlush();
  if (!::testing::internal::InDeathTestChild()) throw std::runtime_error("unexpected abnormal exit");
  std::fputs("<abnormal exit>\n", stderr);
  std::_Exit(kAbnormalExitCode);
}

// In the child, the local screen goes to standard error, where the death
// test's pattern looks.
#define EXPECT_ABNORMAL_EXIT(statement, pattern)                                     \
  EXPECT_EXIT(                                                                       \
      {                                                                              \
        dup2(STDERR_FILENO, STDOUT_FILENO);                                          \
        statement;                                                                   \
      },                                                                             \
      ::testing::ExitedWithCode(kAbnormalExitCode), pattern)

class DoorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRecordingDriver();
    Session = DoorSession{};
    Session.Deadline = -10000;  // the time check never warns
    Settings = DoorSettings{};
    Hooks = FrameworkHooks{};
    Hooks.AbnormalExit = AbnormalExitForTest;
  }

  // Local screen output of a piece of work.
  template <typename Work>
  std::string LocalOutput(Work work) {
    ::testing::internal::CaptureStdout();
    work();
    ConsoleFlush();
    return ::testing::internal::GetCapturedStdout();
  }
};

inline std::string Esc(const std::string& rest) { return "\x1b" + rest; }

inline std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
