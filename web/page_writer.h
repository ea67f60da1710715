// The web page of the game as it stands, written into the sysop's folder.
#pragma once

#include <string>

inline constexpr const char* kWebPageFileName = "index.html";

// Writes <folder>/index.html from the data bases in memory (the empires as
// loaded or as the day left them), the sorted lists on disk and the race's
// history, whole or not at all: a reader of the folder sees the page before
// or the page after. A page that cannot be written is reported to the sysop
// (false); the game is not touched either way.
bool WriteWebPage(const std::string& folder);
