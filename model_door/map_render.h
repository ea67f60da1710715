// The galaxy map as a grid of planet ids, drawn to the caller or into a text
// file: the whole map cut into vertical sections that fit a line width, or
// one rectangle of it (the window around a planet).
#pragma once

#include <cstdint>

#include "platform/text_file.h"

// Draws columns start_x..end_x of rows start_y..end_y from PlanetOrder.
// header_mode: 'U' column numbers on top, 'D' at the bottom, 'B' both, other
// letters none. label_mode: row numbers 'B' on both sides, 'L' left, 'R'
// right, 'N' none. Plain: no colours and every id in capitals; otherwise the
// signed-on player's planets stay in capitals, in the user-input colour, and
// all others are in small letters. Does nothing when abort is set. To the
// caller a key hit after any printed row or any planet sets abort and ends the
// drawing at once; into a file the map is always drawn whole.
void DrawMapSection(int16_t start_x, int16_t start_y, int16_t end_x, int16_t end_y,
                    char header_mode, char label_mode, bool to_file, TextWriter& file, bool plain,
                    bool& abort);

// The whole map, plain, in sections as wide as the chosen width allows.
// With ask_capture the caller is first asked whether he is ready to capture
// it. The width is the signed-on player's map width (asked once and stored
// when not chosen yet), else asked each time.
void ShowMap(bool ask_capture, bool to_file, TextWriter& file);

// A map column takes 3 characters and the row labels 6, so narrower widths
// leave no room for one column.
inline constexpr int16_t kNarrowestMapWidth = 9;
