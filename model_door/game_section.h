// The game section of the parameter file: the lines after a line that begins
// with ":KORVA", up to the next line that begins with ":", kept in upper case
// while the game parameters are read, and the look-up of a key among them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Each stored line is cut to this length.
inline constexpr size_t kSectionLineLength = 75;

// Builds the store from Settings.ParameterFileName; says so on the local
// console when the file has no such section (every key then takes its default).
void LoadGameSection(std::string_view section_name);

// The value after KEY= on the first stored line holding it, cut at ";" and
// trimmed; the default (and a line saying so) when no line holds it.
std::string StringParameter(std::string_view key, std::string_view default_value);

// The number after KEY= on the first stored line holding a usable one (see
// the .cc for how the digits are gathered); the default, and a line saying
// so, when none does. A number that does not fit 16 bits ends the program as
// an invalid game parameter.
int16_t NumericParameter(std::string_view key, int16_t default_value);

void DiscardGameSection();
