// dailyexec: run by the BBS for each caller of the game; on the first call of
// a new calendar date it advances the game by one day. With --nightly it is
// run unattended (cron, a BBS event), without a caller or user-information
// file, and its exit code tells the scheduler what happened. With --web-dir
// DIR every run also writes the game's web page into DIR. The sysop may ask
// for more: --free-dead-after DAYS frees at each game day the slots of
// empires dead that many game days; --new-game-after DAYS starts a new game
// that many calendar days after the game was won.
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
constexpr int kDayProcessedExitCode = 0;  // a day processed, or a new game started
constexpr int kNotDueExitCode = 3;  // processed already today, or the game is won

}  // namespace

int main(int argc, char* argv[]) {
  bool nightly = false;
  std::string web_folder;
  MaintenanceOptions options;
  argc = ReadDoorCommandLine(argc, argv,
                             {{.Name = "nightly", .Given = &nightly},
                              {.Name = "web-dir", .Value = &web_folder},
                              {.Name = "free-dead-after", .Number = &options.FreeDeadAfter},
                              {.Name = "new-game-after", .Number = &options.NewGameAfter}});
  StartDoorFramework({StartUtilityMenu, StartMessageSystem});
  // The run needs nothing from the caller: one who hangs up must not leave
  // the game half-advanced, so the run completes without him. The sysop
  // watches it on the local screen as the game's set-up asks; no key is read
  // during the run, so that choice cannot change later.
  Session.CallerMayLeave = true;
  if (nightly) BeginUnattendedRun("dailyexec --nightly");
  StartProgram(argc, argv,
               {.GameDay = EarlyGameDayRead::BeforeDoorSettings, .ServesCaller = true, .WithoutCaller = nightly});
  const MaintenanceOutcome outcome = RunDailyMaintenance(options);
  // Every run writes the page of the game as it stands, so a page that a
  // stop after the day's commit left behind is caught up by the next call.
  const bool page_written = web_folder.empty() || WriteWebPage(web_folder);
  if (nightly) {
    if (!page_written) EndUnattendedRun(kFileErrorExitCode);
    const bool done = outcome == MaintenanceOutcome::DayProcessed || outcome == MaintenanceOutcome::NewGame;
    EndUnattendedRun(done ? kDayProcessedExitCode : kNotDueExitCode);
  }
  EndProgramNormally();
}
