/*
 * Defines the session object shared across the player program, with helpers that reach the
 * signed-on empire's record, print the farewell and save the empires.
 */
#include "gameplay/player_session.h"

#include "door/door_settings.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "model/data_base.h"
#include "model_door/game_directory.h"

PlayerSession Player;

EmpireRecord& PlayerEmpire() { return Empires[CurrentEmpire]; }

void SayReturning() {
  PrintLine("");
  PrintLine("Returning to " + TrimLeading(TrimTrailing(Settings.BbsName)) + " system");
}

void SaveOwnRecord() {
  ChangeGame([] { return SaveEmpires(); });
}
