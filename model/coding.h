// Field codecs shared by every record layout: 16-bit little-endian integers,
// booleans, and length-prefixed strings whose length byte is never trusted
// beyond the field's maximum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline int16_t DecodeI16(const uint8_t* at) {
  return static_cast<int16_t>(static_cast<uint16_t>(at[0]) | static_cast<uint16_t>(at[1]) << 8);
}

inline void EncodeI16(uint8_t* at, int16_t value) {
  const uint16_t bits = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(bits & 0xFF);
  at[1] = static_cast<uint8_t>(bits >> 8);
}

inline bool DecodeBool(const uint8_t* at) { return at[0] != 0; }
inline void EncodeBool(uint8_t* at, bool value) { at[0] = value ? 1 : 0; }

// The control codes (0 to 31 and 127) as blanks, the PC's letters above 127
// kept: for a name from a file, which reaches other callers' terminals.
inline void BlankControlCodes(std::string& text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  }
}

inline std::string WithoutControlCodes(std::string_view text) {
  std::string shown(text);
  BlankControlCodes(shown);
  return shown;
}

// A string[max] field: one length byte, then max character bytes. A length
// byte above max is clamped to max.
inline std::string DecodeString(const uint8_t* at, size_t max) {
  size_t length = at[0] > max ? max : at[0];
  return std::string(reinterpret_cast<const char*>(at + 1), length);
}

// DecodeString into an existing string, which keeps its buffer: a file of
// thousands of records is decoded without a string made for each field.
inline void DecodeStringInto(std::string& out, const uint8_t* at, size_t max) {
  size_t length = at[0] > max ? max : at[0];
  out.assign(reinterpret_cast<const char*>(at + 1), length);
}

// Writes text cut to max characters; the unused character bytes are zeroed.
inline void EncodeString(uint8_t* at, std::string_view text, size_t max) {
  size_t length = text.size() > max ? max : text.size();
  at[0] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < max; ++i) at[1 + i] = i < length ? static_cast<uint8_t>(text[i]) : 0;
}
