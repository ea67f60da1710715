#include "model_door/game_hooks.h"

#include "door/door_settings.h"
#include "door/hooks.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/utility_menu.h"
#include "model/data_base.h"
#include "model_door/game_directory.h"
#include "model_door/standings.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "serial/comm_driver.h"

namespace {

// Stands in for the player's record when nobody is signed on (sysedit), so
// the toggles still work without writing any empire.
EmpireRecord no_player;

EmpireRecord& PlayerRecord() {
  if (CurrentEmpire >= 1 && CurrentEmpire <= EmpireCount()) return Empires[CurrentEmpire];
  return no_player;
}

int16_t CurrentPlayerHook() { return CurrentEmpire; }
int16_t EmpireCountHook() { return Parameters.NumEmp; }
int16_t CurrentDayHook() { return GameDay; }
std::string CurrentEmpireNameHook() { return CurrentEmpireName(); }
std::string EmpireNameHook(int16_t empire) { return EmpireName(empire); }

void ListPlayersHook() {
  TextWriter unused = CreateTextWriter("");
  ShowStandings('I', false, unused);
}

void UtilityMenuHook() { RunUtilityMenu(PlayerRecord().Colours); }
void ToggleExpertHook() { ToggleExpertSetting(PlayerRecord().ExpertMode); }
void ToggleAnsiHook() { ToggleAnsiSetting(PlayerRecord().AnsiMode); }

void EmpireActiveHook(int16_t empire, bool& ok) {
  if (ok) ok = EmpireInPlay(empire);
}

// The stored width, or the standard one while the player has not chosen.
int16_t StoredOr(int16_t stored, int16_t standard) { return stored == -1 ? standard : stored; }

void ChangeViewSize() {
  EmpireRecord& player = PlayerRecord();
  player.ViewWidth = PromptNumberBetween("View Width", StoredOr(player.ViewWidth, 11),
                                         DefaultsShown, 4, 23);
  PrintLine("  View Size reset.");
}

void ChangeMapWidth() {
  EmpireRecord& player = PlayerRecord();
  player.MapWidth = PromptNumberBetween("Map Width", StoredOr(player.MapWidth, 80),
                                        DefaultsShown, 40, 132);
  PrintLine("  Map Width reset.");
}

}  // namespace

void GameAbnormalExit() {
  if (!Settings.LocalMode && Comm.ClosePort) Comm.ClosePort();
  // A change the end came into is dropped whole; what the session keeps of
  // its own (the player's settings) is then saved onto the records as they
  // are now. A program that loaded nothing saves nothing.
  PrepareAbnormalExit();
  bool saved = false;
  if (DataBase.EmpiresLoaded) ChangeGame([&saved] { return saved = SaveEmpires(); });
  if (saved) ConsoleWriteLine("Data saved after Abnormal Exit! ");
  ExitProgram(0);
}

void RegisterGameHooks() {
  Hooks.CurrentPlayer = CurrentPlayerHook;
  Hooks.EmpireCount = EmpireCountHook;
  Hooks.CurrentDay = CurrentDayHook;
  Hooks.CurrentEmpireName = CurrentEmpireNameHook;
  Hooks.EmpireName = EmpireNameHook;
  Hooks.ListPlayers = ListPlayersHook;
  Hooks.UtilityMenu = UtilityMenuHook;
  Hooks.ToggleExpert = ToggleExpertHook;
  Hooks.ToggleAnsi = ToggleAnsiHook;
  Hooks.EmpireActive = EmpireActiveHook;
  Hooks.AbnormalExit = GameAbnormalExit;
}

void RegisterGameUtilityEntries() {
  RegisterUtilityEntry("V - Change <V>iew size", 'V', ChangeViewSize);
  RegisterUtilityEntry("M - Change <M>ap width", 'M', ChangeMapWidth);
}
