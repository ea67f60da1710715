#include "door/door_session.h"

#include "door/door_settings.h"
#include "door/hooks.h"
#include "door/terminal_output.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/comm_driver.h"

DoorSession Session;

CharSet MakeCharSet(std::string_view members) {
  CharSet set;
  for (char c : members) set.set(static_cast<unsigned char>(c));
  return set;
}

bool InCharSet(const CharSet& set, char c) { return set.test(static_cast<unsigned char>(c)); }

int16_t RoleColour(ColourRole role) { return Session.Colours[role]; }

namespace {

// In local mode no serial routine is touched.
void SendPendingOutput() {
  if (!Settings.LocalMode && Comm.Flush) Comm.Flush();
  ConsoleFlush();
}

// A file error ends the call: the caller learns why before the line drops.
// Said once, in the normal colour, as the last thing he gets; a caller who
// is gone by then leaves the program to end as it must, nothing saved.
void TellCallerOfFileError(bool last_action_kept) {
  if (Settings.LocalMode || Session.CallerGone || !Comm.InputFd || Comm.InputFd() < 0) return;
  Session.CallerMayLeave = true;
  PrintLine("");
  PrintLine(last_action_kept
                ? "The call ends here because of a problem on the BBS; your last action was kept."
                : "The call ends here because of a problem on the BBS; your last action was not kept.");
  SendPendingOutput();
}

void StartConsolePart() {
  LinkCallerFileErrorReport(TellCallerOfFileError);
  ConsoleOpen(true);
  // Whatever ends the program, what was collected for the caller goes out.
  RegisterCleanup(SendPendingOutput);
}

// The framework's own serial routines are the default until the parameter
// file names others.
void StartSerialPart() { InitCommDrivers(); }

void StartColourPart() {
  Session.Colours = kDefaultColours;
  Session.Foreground = 7;
  Session.Background = 0;
}

void StartTerminalPart() {
  Session.X1 = 1;
  Session.Y1 = 1;
  Session.X2 = 80;
  Session.Y2 = 25;
}

}  // namespace

void StartDoorFramework(std::initializer_list<void (*)()> further_parts) {
  StartConsolePart();
  StartSerialPart();
  StartColourPart();
  StartTerminalPart();
  for (auto part : further_parts) part();
}

void EndProgramNormally() {
  SendPendingOutput();
  if (!Settings.LocalMode && Comm.ClosePort) Comm.ClosePort();
  ExitProgram(0);
}

void EndProgramAbnormally() {
  SendPendingOutput();
  if (Hooks.AbnormalExit) Hooks.AbnormalExit();
  ExitProgram(0);  // only a program that never bound its hook gets here
}
