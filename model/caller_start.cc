#include "model/caller_start.h"

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/supervision.h"
#include "model/data_base.h"
#include "model/file_names.h"
#include "model/game_day.h"
#include "model/game_directory.h"
#include "model/game_model_setup.h"
#include "model/game_parameters.h"
#include "model/parameter_file.h"
#include "serial/comm_driver.h"

void StartCallerProgram(int argc, char* argv[], const CallerStartSteps& steps) {
  SetUpGameModel();
  SetFileNames();
  if (!steps.GameDayAfterParameters) ReadGameDay();
  ReadDoorSettings(argc, argv, !steps.WithoutCaller, steps.WithoutCaller, steps.NeedsCallerName);
  ReadGameParameters();
  Session.SnoopOn = Parameters.SnoopInit;
  if (steps.AfterSnoopSetting) steps.AfterSnoopSetting();
  if (steps.GameDayAfterParameters) ReadGameDay();
  ComputeTimeLimit();
  if (!Settings.LocalMode) {
    OpenCallerPort(Settings.CommRoutines,
                   {Settings.CommPort, Settings.BaudText, Settings.FlowControl});
  }
  // A caller who leaves before the loads ends the program through the
  // abnormal exit, which writes no data base that was not loaded.
  HoldGameDirectory(!Settings.LocalMode);
  ReadGameDay();  // again: holding the game may have completed a change to it
  LoadEmpires();
  LoadPlanets();
  if (steps.LoadSortedLists) {
    LoadPlanetOrder();
    LoadEmpireOrder();
  }
}
