/*
 * Runs the session's start-up and both of its endings in death-test children, which report through
 * their exit code and standard error, so what a child does to the session never reaches the test
 * process.
 */
#include "door/door_session.h"

#include "door/terminal_output.h"
#include "platform/program_exit.h"
#include "tests/door/door_test_support.h"

namespace {

using DoorSessionTest = DoorTest;

std::string parts_run;

[[noreturn]] void StartAndReport() {
  // Values unlike the defaults, so the check below fails if the start-up leaves one of them as it
  // was.
  Session.Colours = {1, 2, 3, 4, 5};
  Session.Foreground = 9;
  Session.X2 = 40;
  StartDoorFramework({[] { parts_run += "utility "; }, [] { parts_run += "messages"; }});
  bool defaults = Session.Colours == kDefaultColours && Session.Foreground == 7 &&
                  Session.Background == 0 && Session.X1 == 1 && Session.Y1 == 1 &&
                  Session.X2 == 80 && Session.Y2 == 25;
  std::fprintf(stderr, "%s %s\n", defaults ? "defaults" : "changed", parts_run.c_str());
  std::_Exit(0);
}

// In a child: the start-up takes the console over.
TEST_F(DoorSessionTest, StartUpSetsTheDefaultsAndRunsTheFurtherPartsInOrder) {
  EXPECT_EXIT(StartAndReport(), ::testing::ExitedWithCode(0), "^defaults utility messages\n$");
}

void ReportSerialUse() {
  std::fprintf(stderr, "closed %d, unsent %s\n", Recorder.close_count,
               Recorder.flush_count > 0 ? "flushed" : "left");
}

// Both children inherit the cleanup registered here. It has to run after the port is dealt with,
// or the first child would still report "closed 0".
TEST_F(DoorSessionTest, NormalEndClosesThePortOnlyWithACaller) {
  RegisterCleanup(ReportSerialUse);
  EXPECT_EXIT(EndProgramNormally(), ::testing::ExitedWithCode(0), "^closed 1, unsent flushed\n$");
  Settings.LocalMode = true;
  EXPECT_EXIT(EndProgramNormally(), ::testing::ExitedWithCode(0), "^closed 0, unsent left\n$");
}

TEST_F(DoorSessionTest, AbnormalEndIsTheGamesHook) {
  EXPECT_ABNORMAL_EXIT(EndProgramAbnormally(), "^<abnormal exit>\n$");
}

}  // namespace
