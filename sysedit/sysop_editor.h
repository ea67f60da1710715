// sysedit: the sysop's editor for repairing a running game by hand. It
// works on the local console only, changes any field of an empire or a
// planet it offers without checking the value, writes the galaxy map to the
// screen or a text file, and saves the empire and planet data bases only on
// request, with the planet sorted list when the sysop moved a planet. The
// empire sorted list, orders, results and messages are never written.
#pragma once

#include <cstdint>
#include <string>

// The editing session, after the common start-up has read the parameter
// file: takes the game directory, loads the game, runs the editor's menu
// until the sysop saves or abandons the edits. Ends with exit code 0.
[[noreturn]] void SysopEditor();

// The editor's commands.
void EmpireEdit();
void PlanetEdit(int16_t number);  // 0: ask for the planet
void MapProcessor();
void EditHelp();

// "TRUE" or "FALSE", as the editor shows a flag.
std::string FlagText(bool flag);

// A name field emptied by the editor holds 40 blanks, as a new game's do.
std::string BlankName();
