// dailyexec: run by the BBS for each caller of the game; on the first call of
// a new calendar date it advances the game by one day. With --nightly it is
// run unattended (cron, a BBS event), without a caller or user-information
// file, and its exit code tells the scheduler what happened. With --web-dir
// DIR every run also writes the game's web page into DIR.
#include <string>

#include "maintenance/maintenance_run.h"
#include "door/command_line.h"
#include "door/door_session.h"
#include "door/utility_menu.h"
#include "messages/message_system.h"
#include "model_door/program_start.h"
#include "platform/program_exit.h"
#include "web/page_writer.h"

namespace {

// Exit codes of a nightly run; any other code: it could not be run.
constexpr int kDayProcessedExitCode = 0;
constexpr int kNotDueExitCode = 3;  // processed already today, or the game is won

}  // namespace

int main(int argc, char* argv[]) {
  bool nightly = false;
  std::string web_folder;
  argc = ReadDoorCommandLine(argc, argv,
                             {{.Name = "nightly", .Given = &nightly},
                              {.Name = "web-dir", .Value = &web_folder}});
  StartDoorFramework({StartUtilityMenu, StartMessageSystem});
  // The run needs nothing from the caller: one who hangs up must not leave
  // the game half-advanced, so the run completes without him. The sysop
  // watches it on the local screen as the game's set-up asks; no key is read
  // during the run, so that choice cannot change later.
  Session.CallerMayLeave = true;
  if (nightly) BeginUnattendedRun("dailyexec --nightly");
  StartProgram(argc, argv,
               {.GameDay = EarlyGameDayRead::BeforeDoorSettings, .ServesCaller = true, .WithoutCaller = nightly});
  const MaintenanceOutcome outcome = RunDailyMaintenance();
  // Every run writes the page of the game as it stands, so a page that a
  // stop after the day's commit left behind is caught up by the next call.
  const bool page_written = web_folder.empty() || WriteWebPage(web_folder);
  if (nightly) {
    if (!page_written) EndUnattendedRun(kFileErrorExitCode);
    EndUnattendedRun(outcome == MaintenanceOutcome::DayProcessed ? kDayProcessedExitCode : kNotDueExitCode);
  }
  EndProgramNormally();
}
