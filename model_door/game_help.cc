/*
 * Turns a name in a help text into the game's current figure and hands the utility menu its rules
 * text.
 */
#include "model_door/game_help.h"

#include "door/help_texts.h"
#include "door/utility_menu.h"
#include "model/game_parameters.h"
#include "model_door/parameter_file.h"

// KVRULES.TXT of the source tree, built in.
extern const std::string_view kGameRulesText;

std::string GameHelpFigure(std::string_view name) {
  // A DefenseWinPct of 60 gives an AttackWinPct of 40.
  if (name == "AttackWinPct") return std::to_string(100 - Parameters.DefenseWinPct);
  const int16_t* value = GameParameterNamed(name);
  return value ? std::to_string(*value) : "";
}

void RegisterGameHelp() {
  SetHelpFigures(GameHelpFigure);
  SetUtilityInstructions("KVRULES.TXT", kGameRulesText);
}
