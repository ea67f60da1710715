/*
 * Turns numbers, counts and words into short display strings, and cleans, pads, trims and wraps
 * text. The functions keep no state between calls. Fixed-width numbers run from NumberTextWidth
 * through AppendNumberTextWidth to WriteNumberTextWidth, which writes digits into the caller's
 * buffer. Cut holds many results to 20 or 255 characters, dropping the excess at the right end
 * without notice.
 */
#include "door/text_format.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

namespace {

constexpr size_t kShortText = 20;  // number texts and the like
constexpr size_t kLongText = 255;  // the longest text the programs keep

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// A negative count must become 0 before the cast, which would otherwise make it a huge length.
std::string Blanks(int n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '); }

}  // namespace

std::string NumberText(int n) { return Cut(std::to_string(std::abs(static_cast<long>(n))), kShortText); }

// Built in place: a list of thousands of rows asks for several per row.
char* WriteNumberTextWidth(char* at, int n, int width) {
  // The caller's buffer needs room for kShortText (20) characters, whatever the width. The result
  // has no terminating zero; the returned pointer marks its end.
  char digits[16];
  char* first = digits + sizeof digits;
  // Negating as unsigned also works for the lowest int, whose magnitude does not fit in an int.
  unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) *--first = '-';
  const size_t length = static_cast<size_t>(digits + sizeof digits - first);
  // The usual case, a number padded to a width of a few columns: blanks
  // stored in one go, then the digits behind them.
  constexpr size_t kQuick = 16;
  if (width >= 0 && static_cast<size_t>(width) <= kQuick && length <= static_cast<size_t>(width)) {
    // All 16 blanks are stored even for a smaller width, and the returned end makes the surplus
    // irrelevant: 42 in width 5 gives three blanks and "42", ending at at + 5.
    std::memcpy(at, "                ", kQuick);
    char* const number = at + width - length;
    for (size_t k = 0; k < length; ++k) number[k] = first[k];
    return number + length;
  }
  // Reached when the width is negative or above 16, or the number is wider than its column: -12345
  // in width 3 gets no blanks and is written whole. Widths up to 20 keep every digit.
  size_t blanks = width > static_cast<int>(length) ? static_cast<size_t>(width) - length : 0;
  if (blanks > kShortText) blanks = kShortText;
  for (size_t k = 0; k < blanks; ++k) *at++ = ' ';
  for (size_t k = 0; k < length && blanks + k < kShortText; ++k) *at++ = first[k];
  return at;
}

void AppendNumberTextWidth(std::string& text, int n, int width) {
  char number[kShortText];
  text.append(number, static_cast<size_t>(WriteNumberTextWidth(number, n, width) - number));
}

std::string NumberTextWidth(int n, int width) {
  std::string text;
  AppendNumberTextWidth(text, n, width);
  return text;
}

std::string PluralText(int count, std::string_view word) {
  std::string text(word);
  if (count != 1) text += "s";
  return Cut(text, kShortText);
}

std::string CountText(int count, std::string_view word) {
  return Cut(NumberText(count) + " " + PluralText(count, word), kShortText);
}

std::string KeepDigits(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // Never empty, so AnswerNumber can search and convert the result without a test of its own.
  return digits.empty() ? "0" : Cut(digits, kShortText);
}

std::string KeepNumberCharacters(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '+' || c == '-') kept += c;
  }
  return kept.empty() ? "0" : Cut(kept, kShortText);
}

std::string StripComment(std::string_view text) {
  return Cut(std::string(text.substr(0, text.find(';'))), kLongText);
}

bool IsBlankText(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The characters are not checked to be digits: "7" gives "07" and "123" gives "12".
std::string TwoDigits(std::string_view text) {
  if (text.empty()) return "00";
  if (text.size() == 1) return "0" + std::string(text);
  return std::string(text.substr(0, 2));
}

std::string Spaces(int n) { return Blanks(n < 255 ? n : 255); }

std::string Centre(std::string_view text, int width) {
  int length = static_cast<int>(text.size());
  if (length >= width) return Cut(std::string(text.substr(0, width > 0 ? width : 0)), kLongText);
  int d = width - length;
  // An odd blank goes to the right: "abc" in width 8 gets two blanks before it and three after.
  return Cut(Blanks(d / 2) + std::string(text) + Blanks(d - d / 2), kLongText);
}

std::string Pad(std::string_view text, int width) {
  int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text.substr(0, width > 0 ? width : 0));
  return Cut(std::string(text) + Blanks(width - length), kLongText);
}

std::string TrimTrailing(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? "" : std::string(text.substr(0, end + 1));
}

std::string TrimLeading(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  // A text of blanks only must be caught here, since substr from npos would throw.
  return start == std::string_view::npos ? "" : std::string(text.substr(start));
}

std::string PrintableText(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) c = PrintableCharacter(c);
  return printable;
}

// With width 8 and an indent of two blanks, "one two three" becomes "one two" and "  three". An
// empty text still gives one empty line.
std::vector<std::string> WrapAtWords(std::string_view text, size_t width, std::string_view indent) {
  std::vector<std::string> lines;
  std::string line(text);
  while (line.size() > width) {
    // The last blank that leaves a line within the width, after the indent.
    const size_t first = lines.empty() ? 1 : indent.size() + 1;
    // The search includes position width itself, because a blank there leaves a line of exactly
    // width characters. A cut before first would take no word off the line, and the loop might not
    // end.
    size_t cut = line.rfind(' ', width);
    while (cut != std::string::npos && cut >= first && line[cut - 1] == ' ') --cut;
    if (cut == std::string::npos || cut < first) {
      cut = line.find(' ', width);  // a word longer than the line: whole
      if (cut == std::string::npos) break;
      while (cut >= first && line[cut - 1] == ' ') --cut;
      if (cut < first) break;
    }
    const size_t rest = line.find_first_not_of(' ', cut);
    if (rest == std::string::npos) break;  // only blanks after it: the line as it is
    lines.push_back(line.substr(0, cut));
    line = std::string(indent) + line.substr(rest);
  }
  lines.push_back(line);
  return lines;
}
