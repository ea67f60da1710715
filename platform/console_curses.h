// The full-screen console: the text screen model drawn on a terminal with
// ncurses, PC glyphs as their Unicode look-alikes on a UTF-8 terminal, and the
// terminal restored on every way out, fatal signals included.
#pragma once

#include "platform/console_text_window.h"

// Takes over the terminal on standard output; false (and the terminal left as
// it was) when the terminal cannot be driven.
bool StartCursesScreen();

// Puts the rows changed since the last call, the bell and the cursor on the
// terminal; follows a change of the terminal's size.
void DrawCursesScreen(TextScreen& screen);

// Restores the terminal. With show_last_lines, the text above the status area
// is then repeated on the terminal's normal screen (where the terminal has a
// separate full-screen page), so the last messages stay in view.
void StopCursesScreen(const TextScreen& screen, bool show_last_lines);
