// The local console's 80 x 25 screen as cells of glyph and colour, with the
// PC console's text window: output goes to the cursor inside the window and
// the window scrolls at its foot. Every console form keeps this model; the
// full-screen form draws it, the stream forms only read the cursor from it.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
// Lines 24 and 25 are the sysop's status area.
inline constexpr int kStatusAreaTop = 24;

struct ScreenCell {
  uint8_t code = ' ';
  uint8_t attribute = 7;  // PC attribute: foreground 0-3, background 4-6, blink 7
};

struct TextScreen {
  ScreenCell cells[kScreenRows][kScreenColumns];
  // Window and cursor in screen coordinates, 1-based, inclusive.
  int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;
  int column = 1, row = 1;
  uint8_t attribute = 7;
  uint32_t dirty_rows = 0;  // bit r-1 set: row r changed since it was last drawn
  bool bell = false;        // a bell is due
};

void ResetTextScreen(TextScreen& screen);

// Foreground 0..15, 16..31 blinking; background 0..7.
uint8_t ScreenAttribute(int foreground, int background);

// One byte at the cursor. CR, LF, BS and BEL act as on the PC (LF moves down
// only, BS moves left without erasing); TAB moves to the next column of the
// form 8k + 1; every other code is shown as its glyph.
void PutScreenChar(TextScreen& screen, uint8_t code);

// Invalid windows are ignored; a new window puts the cursor at its top left.
void SetScreenWindow(TextScreen& screen, int x1, int y1, int x2, int y2);
void ClearScreenWindow(TextScreen& screen);
void ClearScreenToEndOfLine(TextScreen& screen);
// Window-relative; a position outside the window is ignored.
void MoveScreenCursor(TextScreen& screen, int x, int y);
int WindowColumn(const TextScreen& screen);
int WindowRow(const TextScreen& screen);

bool WindowInStatusArea(const TextScreen& screen);

// The glyph codes of screen row 1..25 without trailing blanks.
std::string ScreenRowText(const TextScreen& screen, int row);
