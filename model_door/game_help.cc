#include "model_door/game_help.h"

#include <cstdint>

#include "door/help_texts.h"
#include "door/utility_menu.h"
#include "model/game_parameters.h"

// KVRULES.TXT of the source tree, built in.
extern const std::string_view kGameRulesText;

namespace {

struct NamedFigure {
  const char* name;
  int16_t GameParameters::*field;
};

constexpr NamedFigure kFigures[] = {
    {"Planets", &GameParameters::NumPlan},           {"Empires", &GameParameters::NumEmp},
    {"MapSize", &GameParameters::MapSize},           {"MinPerDay", &GameParameters::MinPerDay},
    {"DefenseWinPct", &GameParameters::DefenseWinPct}, {"DistanceMul", &GameParameters::DistanceMul},
    {"PlanForWin", &GameParameters::PlanForWin},     {"MinPlague", &GameParameters::MinPlague},
    {"MaxPlague", &GameParameters::MaxPlague},       {"PlagueDamage", &GameParameters::PlagueDamage},
    {"MinCure", &GameParameters::MinCure},           {"MaxCure", &GameParameters::MaxCure},
    {"DaysToPlague", &GameParameters::DaysToPlague}, {"DaysToDelete", &GameParameters::DaysToDelete},
};

}  // namespace

std::string GameHelpFigure(std::string_view name) {
  if (name == "AttackWinPct") return std::to_string(100 - Parameters.DefenseWinPct);
  for (const NamedFigure& figure : kFigures) {
    if (name == figure.name) return std::to_string(Parameters.*(figure.field));
  }
  return "";
}

void RegisterGameHelp() {
  SetHelpFigures(GameHelpFigure);
  SetUtilityInstructions("KVRULES.TXT", kGameRulesText);
}
