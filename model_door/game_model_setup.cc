/*
 * Starts the game model by filling in the session's identity, registering the game's hooks, menu
 * entries and help, and readying the local console.
 */
#include "model_door/game_model_setup.h"

#include "door/door_session.h"
#include "model/file_names.h"
#include "model_door/game_help.h"
#include "model_door/game_hooks.h"
#include "platform/clock_text.h"
#include "platform/console.h"
#include "platform/random.h"

namespace {

void PrepareLocalScreen() {
  ConsoleSetWindow(Session.X1, Session.Y1, Session.X2, Session.Y2);
  ConsoleSetColours(7, 0);
  ConsoleClearWindow();
  // Narrowed only after the clear, so that the bottom two rows are wiped as well.
  ConsoleSetWindow(Session.X1, Session.Y1, Session.X2, Session.Y2 - 2);
}

}  // namespace

void SetUpGameModel() {
  Session.GameTitle = kGameTitle;
  Session.GameVersion = kGameVersion;
  Session.StartTime = TimeText();
  RegisterGameHooks();
  SetMessageFileNames();
  RegisterGameUtilityEntries();
  RegisterGameHelp();
  PrepareLocalScreen();
  SeedRandom();
}
