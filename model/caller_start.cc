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

void StartCallerProgram(int argc, char* argv[]) {
  SetUpGameModel();
  SetFileNames();
  ReadGameDay();
  ReadDoorSettings(argc, argv, true);
  ReadGameParameters();
  Session.SnoopOn = Parameters.SnoopInit;
  ComputeTimeLimit();
  if (!Settings.LocalMode) {
    OpenCallerPort(Settings.CommRoutines,
                   {Settings.CommPort, Settings.BaudText, Settings.FlowControl});
  }
  // Until the data bases are loaded there is nothing for an abnormal exit to
  // save, and saving the empty arrays would wipe the game: a caller who
  // leaves meanwhile (while told that another node holds the game) is let go.
  const bool caller_may_leave = Session.CallerMayLeave;
  Session.CallerMayLeave = true;
  HoldGameDirectory(!Settings.LocalMode);
  ReadGameDay();  // again: holding the game may have completed a change to it
  LoadEmpires();
  LoadPlanets();
  Session.CallerMayLeave = caller_may_leave;
}
