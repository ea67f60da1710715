// The five colour roles of the caller's screen, in the order the session and
// the player's record keep them, with their default PC colour numbers; below
// both the door framework and the game's records, which both keep them.
#pragma once

#include <array>
#include <cstdint>

enum ColourRole { kErrorColour = 0, kInputColour, kNormalColour, kSpecialColour, kHighlightColour };

inline constexpr int kColourRoleCount = 5;
// Light red, yellow, light grey, light cyan, white.
inline constexpr std::array<int16_t, kColourRoleCount> kDefaultColours{12, 14, 7, 11, 15};
