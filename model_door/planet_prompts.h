// The two questions every program asks about the galaxy: which planet (by
// its two-letter identifier) and what a new empire or planet is to be called.
// Both repeat until the answer is good; nothing here ends the program.
#pragma once

#include <string>
#include <string_view>

#include "model/records.h"

// True when every character is a blank; an empty text counts as blank.
bool IsBlank(std::string_view text);

// Asks label + ">" (or label + "[" + default + "]>" when defaults are shown)
// until the answer names an existing planet: its first two characters in
// capitals, a single character padded with a blank. An empty answer takes
// the default when defaults are shown. Label max 20.
PlanetId AskPlanet(std::string_view label, const PlanetId& default_id, bool defaults_shown);

// Asks for a new name of at most 40 characters, kept as typed (a longer line
// is cut), until it holds a non-blank character and is confirmed. Answers
// typed ahead are shown and discarded first, never taken as the name. In
// local mode the line comes from the local keyboard. A tab, XOFF or other
// code outside 32..126 is stored as a blank. Label max 20.
void AskName(std::string_view label, std::string& name);
