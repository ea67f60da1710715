/*
 * Holds the table of caller operations in use and replaces it with a family's table chosen by
 * letter. InitCommDrivers gives it a first value, the UART family. OpenCallerPort selects the
 * wanted family, then stores the settings, and opens last, because opening may read them from
 * Comm.Port.
 */
#include "serial/comm_driver.h"

#include <cctype>
#include <string>

#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/fossil_driver.h"
#include "serial/modem_driver.h"
#include "serial/uart_driver.h"

CommDriver Comm;

namespace {

constexpr int kBadRoutinesExitCode = 1;

void UseRoutines(const CommDriver& routines) {
  // The family's table has a Port of its own, which the copy would put over the current settings.
  CommPortSettings port = Comm.Port;
  Comm = routines;
  Comm.Port = port;
}

}  // namespace

void InitCommDrivers() {
  ClearUartOpenFlag();
  ClearFossilOpenFlag();
  ClearModemOpenFlag();
  SelectCommRoutines("I");
}

void SelectCommRoutines(std::string_view value) {
  char letter = value.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  switch (letter) {
    case 'I':
      UseRoutines(UartRoutines);
      return;
    case 'F':
      UseRoutines(FossilRoutines);
      ClearFossilOpenFlag();
      ConsoleDetach();
      return;
    case 'M':
      UseRoutines(ModemRoutines);
      return;
    default:
      ConsoleWriteLine("Invalid comm routines to initialize = \"" + std::string(value) + "\"!");
      ConsoleWriteLine("Check the seventh line of your prm file for an error!");
      ExitProgram(kBadRoutinesExitCode);
  }
}

void OpenCallerPort(std::string_view comm_routines, const CommPortSettings& port) {
  SelectCommRoutines(comm_routines);
  Comm.Port = port;
  Comm.OpenPort();
}
