#include "maintenance/maintenance_first.h"

#include "maintenance/maintenance_run.h"
#include "door/door_session.h"
#include "model_door/game_day.h"
#include "rules/victory.h"

void RunMaintenanceFirst() {
  if (FindWinner() > 0 || !MaintenanceDue()) return;
  const bool caller_may_leave = Session.CallerMayLeave;
  Session.CallerMayLeave = true;
  RunDailyMaintenance();
  Session.CallerMayLeave = caller_may_leave;
  if (Session.CallerGone) EndProgramAbnormally();
}
