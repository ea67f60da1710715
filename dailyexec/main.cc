// dailyexec: run by the BBS for each caller of the game; on the first call of
// a new calendar date it advances the game by one day.
#include "dailyexec/maintenance_run.h"
#include "door/command_line.h"
#include "door/door_session.h"
#include "door/utility_menu.h"
#include "messages/message_system.h"
#include "model/caller_start.h"

int main(int argc, char* argv[]) {
  argc = ReadDoorCommandLine(argc, argv);
  StartDoorFramework({StartUtilityMenu, StartMessageSystem});
  // The run needs nothing from the caller: one who hangs up must not leave
  // the game half-advanced, so the run completes without him. The sysop
  // watches it on the local screen as the game's set-up asks; no key is read
  // during the run, so that choice cannot change later.
  Session.CallerMayLeave = true;
  StartCallerProgram(argc, argv);
  RunDailyMaintenance();
  EndProgramNormally();
}
