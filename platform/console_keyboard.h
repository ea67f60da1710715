// Reading keys from a descriptor: one byte per read, so that poll() on the
// descriptor still tells whether a key is waiting, and escape sequences
// decoded into the PC's extended keys.
#pragma once

#include <deque>
#include <string>

// How long the rest of an escape sequence may take to follow its ESC before
// the ESC counts as the Escape key.
inline constexpr int kEscapeDelayMs = 100;

struct KeyboardReader {
  int fd = -1;             // -1: no keyboard at all
  std::string raw;         // bytes read that are not yet keys
  std::deque<int> keys;    // keys decoded and not yet returned
  bool ended = false;      // the descriptor has reached its end
  bool delete_is_backspace = false;  // terminals send 127 for the Backspace key
};

void OpenKeyboard(KeyboardReader& keyboard, int fd, bool terminal);

// Never blocks: whether ReadKeyboardKey would return without waiting for a key
// (a key is there or the input has ended).
bool KeyboardKeyWaiting(KeyboardReader& keyboard);

// The next key, 0 then the scan code for an extended key, -1 at the end or
// without a keyboard. interrupted runs when a signal breaks a wait.
int ReadKeyboardKey(KeyboardReader& keyboard, void (*interrupted)());
