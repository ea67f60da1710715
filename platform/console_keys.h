// Turns the bytes a terminal sends for a key into the PC's key codes: an
// ordinary key is its byte, an extended key (function keys, cursor keys) is
// 0 followed by its PC scan code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct DecodedKey {
  enum Kind { Byte, Extended, NeedMore } kind = NeedMore;
  int code = 0;         // the byte, or the extended key's scan code
  size_t length = 0;    // bytes of the input that make up the key
};

// The first key of bytes. NeedMore when bytes could be the start of an escape
// sequence that has not fully arrived; when complete is true (nothing more is
// coming soon) an unfinished sequence is instead a lone Escape, and what
// followed it is read as ordinary keys. A well-formed sequence that no table
// names is the extended key kExtendedKeyUnknown.
DecodedKey DecodeKey(std::string_view bytes, bool complete);

// Adds a sequence that this terminal's description gives for a key, when the
// built-in tables do not already know it.
void AddKeySequence(std::string sequence, int scan_code);
