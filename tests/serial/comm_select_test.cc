/*
 * Checks how the text from the parameter file selects a family of comm routines and how a port is
 * then opened with it. Selecting replaces the functions in the shared Comm table but leaves its
 * port settings alone, so the tests compare function pointers to see which family is in place.
 * Cases that end the program or detach the console run in a child process through EXPECT_EXIT.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/comm_driver.h"
#include "serial/fossil_driver.h"
#include "serial/modem_driver.h"
#include "serial/uart_driver.h"

namespace {

TEST(SelectCommRoutines, TheFirstLetterInEitherCaseChoosesTheFamily) {
  struct Case {
    const char* value;
    const CommDriver* family;
  } cases[] = {
      {"Inter", &UartRoutines}, {"i", &UartRoutines},   {"fossil", &FossilRoutines},
      {"F", &FossilRoutines},   {"Modem", &ModemRoutines}, {"mx", &ModemRoutines},
  };
  for (const Case& c : cases) {
    SelectCommRoutines(c.value);
    EXPECT_EQ(Comm.OpenPort, c.family->OpenPort) << c.value;
    EXPECT_EQ(Comm.InputFd, c.family->InputFd) << c.value;
  }
  // The loop leaves the Modem family selected; this puts the UART family back.
  InitCommDrivers();
  EXPECT_EQ(Comm.OpenPort, UartRoutines.OpenPort);
}

TEST(SelectCommRoutines, KeepsThePortSettings) {
  Comm.Port = {.CommPort = 2, .BaudText = "9600", .FlowControl = "FLOW"};
  SelectCommRoutines("M");
  EXPECT_EQ(Comm.Port.CommPort, 2);
  EXPECT_EQ(Comm.Port.BaudText, "9600");
  EXPECT_EQ(Comm.Port.FlowControl, "FLOW");
  // Comm outlives the test, so the settings are cleared for those that follow.
  Comm.Port = {};
}

TEST(OpenCallerPort, ChoosesTheFamilyAndOpensItWithThePortSettings) {
  EXPECT_EXIT(
      {
        ConsoleDetach();
        OpenCallerPort("Fossil", {.CommPort = 2, .BaudText = "1200", .FlowControl = "FLOW"});
        bool ok = Comm.OpenPort == FossilRoutines.OpenPort && Comm.Port.BaudText == "1200" &&
                  Comm.InputFd() != -1;
        ExitProgram(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "Turned on XON/XOFF");
}

TEST(SelectCommRoutines, AnUnknownValueEndsWithExitCode1) {
  for (const char* value : {"Xyz", "", " I"}) {
    // EXPECT_EXIT matches its pattern against standard error, so the console is detached first to
    // send the message there. The value " I" fails because a leading blank is not skipped.
    EXPECT_EXIT(
        {
          ConsoleDetach();
          SelectCommRoutines(value);
        },
        ::testing::ExitedWithCode(1),
        "Invalid comm routines to initialize = \"" + std::string(value) +
            "\"!\r?\nCheck the seventh line of your prm file for an error!")
        << value;
  }
}

TEST(SelectCommRoutines, TheFossilFamilyDetachesTheLocalConsole) {
  EXPECT_EXIT(
      {
        SelectCommRoutines("f");
        std::exit(CurrentConsoleMode() == ConsoleMode::Detached ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
