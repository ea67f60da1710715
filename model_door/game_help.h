// The game's part of the menus' help: the instructions of the utility menu
// (KVRULES.TXT) and the figures the help texts name in braces.
#pragma once

#include <string>
#include <string_view>

// A game section key of the parameter file ("DaysToPlague"), or
// "AttackWinPct" (100 minus DefenseWinPct): its value in this game; empty
// for any other name.
std::string GameHelpFigure(std::string_view name);

// Sets the utility menu's instructions and the help texts' figures.
void RegisterGameHelp();
