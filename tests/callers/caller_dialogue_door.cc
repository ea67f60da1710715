// caller_dialogue_door: a door built like the programs that serve a caller,
// on the whole framework and game model, for the caller tests. It starts as
// they do, asks one question of each kind through the framework's prompts,
// writes each answer into the data base as a change of its own as soon as it
// is given (so the files show how far a caller who hung up got):
//   Command       letter H, L or Q          (only shown back)
//   Ships         1..500                    planet 1's Ships
//   Expert mode   yes or no                 empire 1's ExpertMode
//   a name        AskName, confirmed        empire 1's Name
//   Leave         letter Q
// A call with too little time left is told so and ends normally. With
// --maintenance-first the day's maintenance runs first when it is due, as
// the one-command door of the player program does.
#include <string>

#include "maintenance/maintenance_first.h"
#include "door/command_line.h"
#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "door/utility_menu.h"
#include "messages/message_system.h"
#include "model_door/program_start.h"
#include "model/data_base.h"
#include "model_door/game_directory.h"
#include "model_door/planet_prompts.h"

namespace {

template <typename Field, typename Value>
void Keep(Field& field, const Value& value) {
  ChangeGame([&field, &value] {
    field = value;
    SaveEmpires();
    SavePlanets();
    return true;
  });
}

void AskEachKindOfQuestion() {
  EmpireRecord& empire = Empires[1];
  PlanetRecord& planet = Planets[1];
  PrintLine("");
  PrintLine(" Caller dialogue for " + Settings.UserName);
  InstallCommands(MakeCharSet("HLQ"), 'H');
  const char command = PromptCommand("Command", 'H', DefaultsShown);
  PrintLine(std::string(" Command ") + command);
  Keep(planet.Ships, PromptNumberBetween("Ships", 100, DefaultsShown, 1, 500));
  Keep(empire.ExpertMode, PromptYesNo("Expert mode", false, DefaultsShown));
  std::string name = empire.Name;
  AskName("Empire", name);
  Keep(empire.Name, name);
  PrintLine(" Stored: " + empire.Name + ", " + NumberText(planet.Ships) + " ships, expert " +
            (empire.ExpertMode ? "on" : "off"));
  InstallCommands(MakeCharSet("Q"), 'Q');
  PromptCommand("Leave", 'Q', DefaultsShown);
}

}  // namespace

int main(int argc, char* argv[]) {
  bool maintenance_first = false;
  argc = ReadDoorCommandLine(argc, argv, {{"maintenance-first", &maintenance_first}});
  StartDoorFramework({StartUtilityMenu, StartMessageSystem});
  StartProgram(argc, argv, {.GameDay = EarlyGameDayRead::BeforeDoorSettings, .ServesCaller = true});
  if (maintenance_first) RunMaintenanceFirst({});
  if (Session.NotEnoughTime) {
    PrintLine(" Sorry, not enough time left for a call.");
    EndProgramNormally();
  }
  AskEachKindOfQuestion();
  PrintLine(" Saved. Goodbye!");
  EndProgramNormally();
}
