/*
 * Decodes the key at the front of a byte string, first against a table of known escape sequences,
 * then by the syntax of control sequences alone. AddKeySequence extends the same table, so what it
 * adds counts from the next DecodeKey call on. Nothing is consumed here: the caller drops the
 * returned length from its buffer.
 */
#include "platform/console_keys.h"

#include <vector>

#include "platform/console.h"

namespace {

constexpr char kEsc = '\x1b';
// Longer runs are not a key sequence of any terminal this console knows.
constexpr size_t kLongestSequence = 16;

struct KeySequence {
  std::string bytes;
  int scan_code;
};

// The sequences of xterm and its kin, and of the Linux console.
std::vector<KeySequence>& KeySequences() {
  static std::vector<KeySequence> table = {
      {"\x1bOP", kKeyF1},     {"\x1b[11~", kKeyF1},   {"\x1b[[A", kKeyF1},
      {"\x1bOQ", 60},         {"\x1b[12~", 60},       {"\x1b[[B", 60},
      {"\x1bOR", 61},         {"\x1b[13~", 61},       {"\x1b[[C", 61},
      {"\x1bOS", 62},         {"\x1b[14~", 62},       {"\x1b[[D", 62},
      {"\x1b[15~", kKeyF5},   {"\x1b[[E", kKeyF5},    {"\x1b[17~", 64},
      {"\x1b[18~", kKeyF7},   {"\x1b[19~", 66},       {"\x1b[20~", kKeyF9},
      {"\x1b[21~", kKeyF10},  {"\x1b[23~", 133},      {"\x1b[24~", 134},
      {"\x1b[A", 72},         {"\x1bOA", 72},         {"\x1b[B", 80},
      {"\x1bOB", 80},         {"\x1b[C", 77},         {"\x1bOC", 77},
      {"\x1b[D", 75},         {"\x1bOD", 75},         {"\x1b[H", 71},
      {"\x1bOH", 71},         {"\x1b[1~", 71},        {"\x1b[7~", 71},
      {"\x1b[F", 79},         {"\x1bOF", 79},         {"\x1b[4~", 79},
      {"\x1b[8~", 79},        {"\x1b[2~", 82},        {"\x1b[3~", 83},
      {"\x1b[5~", 73},        {"\x1b[6~", 81},
  };
  return table;
}

bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7e; }
bool IsParameterByte(char c) { return c >= 0x20 && c <= 0x3f; }

DecodedKey LoneEscape() { return {DecodedKey::Byte, 27, 1}; }
DecodedKey Unfinished(bool complete) { return complete ? LoneEscape() : DecodedKey{}; }

// Length of the control sequence at the front of bytes by its syntax alone:
// 0 when it is not one, -1 when it is unfinished.
int SequenceLength(std::string_view bytes) {
  if (bytes.size() < 2) return -1;
  if (bytes[1] == 'O') {
    if (bytes.size() < 3) return -1;
    return IsFinalByte(bytes[2]) ? 3 : 0;
  }
  if (bytes[1] != '[') return 0;
  size_t i = 2;
  // Without this step the second '[' would itself pass as a final byte and end the sequence before
  // its letter.
  if (i < bytes.size() && bytes[i] == '[') ++i;  // the Linux console's ESC [ [ letter
  for (; i < bytes.size() && i < kLongestSequence; ++i) {
    // For ESC [ 1 ; 5 C the final byte is at index 5, so the length is 6.
    if (IsFinalByte(bytes[i])) return static_cast<int>(i + 1);
    if (!IsParameterByte(bytes[i])) return 0;
  }
  // Giving up at 16 bytes keeps the caller from waiting without limit for a final byte.
  return i >= kLongestSequence ? 0 : -1;
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool complete) {
  if (bytes.empty()) return {};
  // The cast keeps bytes from 128 up positive; as a negative code, 255 would look like the -1 that
  // marks the end of input.
  if (bytes[0] != kEsc) return {DecodedKey::Byte, static_cast<unsigned char>(bytes[0]), 1};
  bool prefix_of_known = false;
  for (const KeySequence& k : KeySequences()) {
    if (bytes.starts_with(k.bytes)) return {DecodedKey::Extended, k.scan_code, k.bytes.size()};
    if (std::string_view(k.bytes).starts_with(bytes)) prefix_of_known = true;
  }
  int length = SequenceLength(bytes);
  // The prefix test serves added sequences whose form SequenceLength rejects: they too may wait
  // for their remaining bytes.
  if (length < 0 || (length == 0 && prefix_of_known)) return Unfinished(complete);
  if (length == 0) return LoneEscape();
  // The whole sequence is taken as one key, so its tail is not read as typed characters.
  return {DecodedKey::Extended, kExtendedKeyUnknown, static_cast<size_t>(length)};
}

void AddKeySequence(std::string sequence, int scan_code) {
  // A bare ESC in the table would match at the front of every escape sequence not matched earlier.
  if (sequence.size() < 2 || sequence[0] != kEsc) return;
  for (const KeySequence& k : KeySequences())
    if (k.bytes == sequence) return;
  KeySequences().push_back({std::move(sequence), scan_code});
}
