/*
 * Keeps a grid of character cells with a cursor that stays inside a movable window. Writing,
 * blanking and scrolling change cells and set their rows' bits in dirty_rows, while moving the
 * cursor or the window sets none. The bits and the bell flag are only set here, except that
 * ResetTextScreen starts afresh with every row marked.
 */
#include "platform/console_text_window.h"

namespace {

// Takes 1-based positions and checks no bounds; the callers keep them on the screen.
ScreenCell& CellAt(TextScreen& s, int column, int row) { return s.cells[row - 1][column - 1]; }

void MarkRows(TextScreen& s, int first, int last) {
  for (int r = first; r <= last; ++r) s.dirty_rows |= 1u << (r - 1);
}

void BlankRow(TextScreen& s, int row, int from, int to) {
  // Blanks take the current attribute, so a cleared area shows the current background colour.
  for (int c = from; c <= to; ++c) CellAt(s, c, row) = {' ', s.attribute};
  MarkRows(s, row, row);
}

void ScrollWindowUp(TextScreen& s) {
  // Going from the top down, each row is copied before it is overwritten.
  for (int r = s.top; r < s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) CellAt(s, c, r) = CellAt(s, c, r + 1);
  BlankRow(s, s.bottom, s.left, s.right);
  MarkRows(s, s.top, s.bottom);
}

void LineFeed(TextScreen& s) {
  if (s.row < s.bottom) {
    ++s.row;
  } else {
    ScrollWindowUp(s);
  }
}

}  // namespace

void ResetTextScreen(TextScreen& screen) {
  screen = TextScreen{};
  MarkRows(screen, 1, kScreenRows);
}

uint8_t ScreenAttribute(int foreground, int background) {
  // Foreground 20 on background 1 gives 4 | 0x10 | 0x80 = 0x94, a blinking 4.
  return static_cast<uint8_t>((foreground & 15) | ((background & 7) << 4) |
                              ((foreground & 16) ? 0x80 : 0));
}

void PutScreenChar(TextScreen& s, uint8_t code) {
  switch (code) {
    case '\r':
      s.column = s.left;
      return;
    case '\n':
      LineFeed(s);
      return;
    case '\b':
      if (s.column > s.left) --s.column;
      return;
    case '\a':
      s.bell = true;
      return;
    case '\t': {
      // Stops count from the window's left edge: with left 1, column 10 goes to 17. A stop beyond
      // the right edge becomes the last column, without a wrap.
      int next = ((s.column - s.left) / 8 + 1) * 8 + s.left;
      s.column = next <= s.right ? next : s.right;
      return;
    }
    default:
      break;
  }
  CellAt(s, s.column, s.row) = {code, s.attribute};
  MarkRows(s, s.row, s.row);
  // As on the PC, the last column wraps at once, so filling the window's last
  // line scrolls it.
  if (++s.column > s.right) {
    s.column = s.left;
    LineFeed(s);
  }
}

void SetScreenWindow(TextScreen& s, int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  s.left = x1;
  s.top = y1;
  s.right = x2;
  s.bottom = y2;
  s.column = x1;
  s.row = y1;
}

void ClearScreenWindow(TextScreen& s) {
  for (int r = s.top; r <= s.bottom; ++r) BlankRow(s, r, s.left, s.right);
  s.column = s.left;
  s.row = s.top;
}

void ClearScreenToEndOfLine(TextScreen& s) { BlankRow(s, s.row, s.column, s.right); }

void MoveScreenCursor(TextScreen& s, int x, int y) {
  int column = s.left + x - 1;
  int row = s.top + y - 1;
  if (x < 1 || y < 1 || column > s.right || row > s.bottom) return;
  s.column = column;
  s.row = row;
}

int WindowColumn(const TextScreen& s) { return s.column - s.left + 1; }
int WindowRow(const TextScreen& s) { return s.row - s.top + 1; }

bool WindowInStatusArea(const TextScreen& s) { return s.top >= kStatusAreaTop; }

std::string ScreenRowText(const TextScreen& s, int row) {
  std::string text;
  for (const ScreenCell& cell : s.cells[row - 1]) text += static_cast<char>(cell.code);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
