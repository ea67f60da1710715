// Colour configuration: the player chooses the colour of each role; the
// choice is kept in the player's record and takes effect at once.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/colour_role.h"
#include "door/menu_text.h"

// The player's five stored colour numbers, by ColourRole.
using StoredColours = std::array<int16_t, kColourRoleCount>;

// The colour configuration loop (utility command C).
void RunColourMenu(StoredColours& colours);

// One colour change dialogue: field becomes the chosen colour 1..15, or the
// default for the answer 0. Label at most 20 characters.
void ChangeColour(std::string_view label, int16_t& field, int16_t default_colour);

// The session's colours beside the defaults.
void ShowColourValues();

void BuildColourMenuText(MenuText& menu);
