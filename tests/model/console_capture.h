// What the code under test says on the local console. The console gathers
// its output, so both ends of a capture flush it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"

inline void CaptureConsole() {
  ConsoleFlush();
  testing::internal::CaptureStdout();
}

inline std::string CapturedConsole() {
  ConsoleFlush();
  return testing::internal::GetCapturedStdout();
}
