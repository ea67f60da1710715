// The help the menus promise: a text file in the game directory when the
// sysop put one there, else the text built into the program. In either, a
// name in braces ("{DaysToPlague}") stands for the game's figure of that
// name, so that one text serves every game's parameters.
#pragma once

#include <string>
#include <string_view>

// The figure for a name, empty for a name it does not know (the braces and
// the name then stay as they are). Set by the game at start-up; without one
// every name stays.
using HelpFigure = std::string (*)(std::string_view name);
void SetHelpFigures(HelpFigure figure);

// The text with each known name in braces replaced by its figure.
std::string FillHelpFigures(std::string_view text);

// Shows the help, abortable, with paging as a text file.
void ShowHelpText(std::string_view file_name, std::string_view built_in);
