/*
 * Runs the due day with the caller allowed to leave, then puts the session's flag back, writes the
 * page and only then ends a lost call.
 */
#include "maintenance/maintenance_first.h"

#include "maintenance/maintenance_run.h"
#include "door/door_session.h"
#include "model_door/game_day.h"
#include "rules/victory.h"
#include "web/page_writer.h"

void RunMaintenanceFirst(const std::string& web_folder) {
  if (FindWinner() == 0 && MaintenanceDue()) {
    const bool caller_may_leave = Session.CallerMayLeave;
    Session.CallerMayLeave = true;
    RunDailyMaintenance({.Quiet = true});
    Session.CallerMayLeave = caller_may_leave;
  }
  if (!web_folder.empty()) WriteWebPage(web_folder);
  if (Session.CallerGone) EndProgramAbnormally();
}
