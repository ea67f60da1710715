// gameinit: starts a new game in the current directory from the parameter
// file's settings, overwriting whatever game files are there. It asks
// nothing and talks only to the local console.
#include "door/command_line.h"
#include "gameinit/galaxy_creation.h"
#include "model_door/game_day.h"
#include "model_door/game_directory.h"
#include "model_door/program_start.h"
#include "platform/console.h"
#include "platform/program_exit.h"

int main(int argc, char* argv[]) {
  argc = ReadDoorCommandLine(argc, argv);  // --game-dir and --user-info serve here too
  ConsoleOpen(false);
  StartProgram(argc, argv, {});
  // The new game replaces the old one whole, or not at all.
  ChangeGame([] {
    CreateGameDayFile();
    CreateGalaxy();
    return true;
  });
  ExitProgram(0);
}
