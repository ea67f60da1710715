#include "model_door/program_start.h"

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/supervision.h"
#include "door/text_format.h"
#include "model/data_base.h"
#include "model/file_names.h"
#include "model/game_parameters.h"
#include "model_door/game_day.h"
#include "model_door/game_directory.h"
#include "model_door/game_model_setup.h"
#include "model_door/parameter_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "serial/comm_driver.h"

namespace {

// The game's folder and the bulletin's place as the sysop set them up: a
// folder others may write to is named, and a link he made where the
// parameter file sends the bulletin is his (files.h).
void LookAtTheSysopsSetUp() {
  if (FolderOpenToOthers(".")) {
    ConsoleWriteLine("Warning: others than its owner may write to the game directory \"" +
                     AbsolutePath(".") + "\": they can change the game.");
  }
  TrustSysopLink(Settings.RankBulletinName, Settings.ParameterFileName);
  if (!IsBlankText(Parameters.RankOverride)) {
    TrustSysopLink(Parameters.RankOverride.substr(0, 66), Settings.ParameterFileName);
  }
}

// The local screen shows the call from the start as the game section says.
void TakeSnoopSetting(const StartSteps& steps) {
  Session.SnoopOn = Parameters.SnoopInit;
  if (steps.AfterSnoopSetting) steps.AfterSnoopSetting();
}

void StartCall(const StartSteps& steps) {
  ComputeTimeLimit();
  if (!Settings.LocalMode) {
    OpenCallerPort(Settings.CommRoutines,
                   {Settings.CommPort, Settings.BaudText, Settings.FlowControl, Settings.IdleMinutes * 60});
  }
  // A caller who leaves before the loads ends the program through the
  // abnormal exit, which writes no data base that was not loaded. The game
  // day is read again with the records: opening the game may complete a
  // change to it.
  OpenGame({.SortedLists = steps.LoadSortedLists}, !Settings.LocalMode);
}

}  // namespace

void StartProgram(int argc, char* argv[], const StartSteps& steps) {
  SetUpGameModel();
  if (!steps.FileNamesAfterParameters) SetFileNames();
  if (steps.GameDay == EarlyGameDayRead::BeforeDoorSettings) ReadGameDay();
  const bool serves_caller = steps.ServesCaller && !steps.WithoutCaller;
  ReadDoorSettings(argc, argv, serves_caller, steps.ServesCaller && steps.WithoutCaller,
                   steps.NeedsCallerName);
  ReadGameParameters();
  LookAtTheSysopsSetUp();
  if (steps.FileNamesAfterParameters) SetFileNames();
  if (steps.ServesCaller) TakeSnoopSetting(steps);
  if (steps.GameDay == EarlyGameDayRead::AfterParameters) ReadGameDay();
  if (steps.ServesCaller) StartCall(steps);
}
