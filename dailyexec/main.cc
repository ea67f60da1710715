// dailyexec: run by the BBS for each caller of the game; on the first call of
// a new calendar date it advances the game by one day.
#include "dailyexec/maintenance_run.h"
#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/supervision.h"
#include "door/utility_menu.h"
#include "messages/message_system.h"
#include "model/data_base.h"
#include "model/file_names.h"
#include "model/game_day.h"
#include "model/game_directory.h"
#include "model/game_model_setup.h"
#include "model/game_parameters.h"
#include "model/parameter_file.h"
#include "platform/random.h"
#include "serial/comm_driver.h"
#include "serial/connection_options.h"

int main(int argc, char* argv[]) {
  argc = ReadConnectionOptions(argc, argv);
  StartDoorFramework({StartUtilityMenu, StartMessageSystem});
  SetUpGameModel();
  SeedRandom();
  SetFileNames();
  ReadGameDay();
  ReadDoorSettings(argc, argv, true);
  ReadGameParameters();
  // The sysop watches the run on the local screen as the game's set-up asks;
  // no key is read during the run, so the choice cannot change later.
  Session.SnoopOn = Parameters.SnoopInit;
  ComputeTimeLimit();
  if (!Settings.LocalMode) {
    OpenCallerPort(Settings.CommRoutines,
                   {Settings.CommPort, Settings.BaudText, Settings.FlowControl});
  }
  // The run needs nothing from the caller: one who hangs up must not leave
  // the game half-advanced, so the run completes without him.
  Session.CallerMayLeave = true;
  HoldGameDirectory(!Settings.LocalMode);
  LoadEmpires();
  LoadPlanets();
  RunDailyMaintenance();
  EndProgramNormally();
}
