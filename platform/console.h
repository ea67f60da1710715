// The local console: the sysop's screen and keyboard.
#pragma once

#include <string_view>

// Writes text to the local screen as it stands.
void ConsoleWrite(std::string_view text);

// Writes a line and a line end to the local screen.
void ConsoleWriteLine(std::string_view line);

// Restores the terminal; safe to call more than once.
void ConsoleShutdown();
