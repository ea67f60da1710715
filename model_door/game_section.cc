#include "model_door/game_section.h"

#include <cctype>
#include <optional>
#include <vector>

#include "door/door_settings.h"
#include "door/text_format.h"
#include "model_door/parameter_file.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "platform/text_file.h"

namespace {

// Lives only while the game parameters are read.
std::vector<std::string> section_lines;

// Characters after KEY= that a number is gathered from.
constexpr size_t kNumberWindow = 20;

// Beyond any 16-bit value; larger magnitudes are held at this.
constexpr int64_t kMagnitudeCap = 1'000'000'000'000;

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string SearchText(std::string_view key) { return UpperCase(key) + "="; }

// A signed decimal number: at most one sign, first, then digits only.
std::optional<int64_t> ConvertSigned(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t magnitude = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    magnitude = std::min(magnitude * 10 + (c - '0'), kMagnitudeCap);
  }
  return negative ? -magnitude : magnitude;
}

[[noreturn]] void RejectWideNumber(const std::string& search, const std::string& number_text) {
  ConsoleWriteLine("Numeric Parameter \"" + search + "\" reads as " + number_text);
  ConsoleWriteLine("Error, numbers in the game section must lie between -32768 and 32767.");
  ExitProgram(kInvalidGameParameterExitCode);
}

}  // namespace

void LoadGameSection(std::string_view section_name) {
  const std::string header = ":" + UpperCase(section_name);
  section_lines.clear();
  bool inside = false;
  bool ended = false;
  TextReader file = OpenSysopTextReader(Settings.ParameterFileName);
  while (!AtEnd(file)) {
    std::string line = ReadTextLine(file);
    if (line.size() > kSectionLineLength) line.resize(kSectionLineLength);
    if (inside && !line.empty() && line[0] == ':') ended = true;
    if (inside && !ended) section_lines.push_back(UpperCase(line));
    if (line.starts_with(header)) inside = true;
  }
  if (!inside) {
    ConsoleWriteLine("No parameters found in \"" + Settings.ParameterFileName + "\" for game:" +
                     header);
    ConsoleWriteLine("  (all defaults for this game will be used if it uses parms ");
  }
}

std::string StringParameter(std::string_view key, std::string_view default_value) {
  const std::string search = SearchText(key);
  for (const std::string& line : section_lines) {
    size_t at = line.find(search);
    if (at == std::string::npos) continue;
    return TrimLeading(TrimTrailing(StripComment(line.substr(at + search.size()))));
  }
  ConsoleWriteLine("String Parameter \"" + search + "\" not found. Using default value of: \"" +
                   std::string(default_value) + "\"");
  return std::string(default_value);
}

// The number is gathered from the characters after KEY=, comment and all:
// every digit, "+" and "-" among the next 20 characters, so digits of a
// comment are appended ("50 ;was 40" reads 5040), and a "-" anywhere on the
// line makes the number negative. A line whose characters do not form a
// number ("5-3") is passed over. Stored parameter files depend on this.
int16_t NumericParameter(std::string_view key, int16_t default_value) {
  const std::string search = SearchText(key);
  for (const std::string& line : section_lines) {
    size_t at = line.find(search);
    if (at == std::string::npos) continue;
    std::string kept = KeepNumberCharacters(line.substr(at + search.size(), kNumberWindow));
    std::optional<int64_t> number = ConvertSigned(kept);
    if (!number) continue;
    bool negated = line.find('-') != std::string::npos && *number > 0;
    if (negated) *number = -*number;
    if (*number < INT16_MIN || *number > INT16_MAX) {
      RejectWideNumber(search, negated ? "-" + kept.substr(kept[0] == '+' ? 1 : 0) : kept);
    }
    return static_cast<int16_t>(*number);
  }
  ConsoleWriteLine("Numeric Parameter \"" + search + "\" not found. Using default value of: " +
                   std::to_string(default_value));
  return default_value;
}

void DiscardGameSection() { section_lines.clear(); }
