/*
 * Turns history points into text lines of four decimal numbers and back. Decoding cuts the text at
 * each LF, drops a CR before it and parses every line on its own, so a damaged line is skipped
 * without affecting its neighbours. Points come back in the order of the text, and nothing is kept
 * between calls.
 */
#include "web/history_codec.h"

#include <charconv>
#include <optional>

namespace {

// The numbers of a line separated by single blanks, or nothing.
std::optional<HistoryPoint> DecodeLine(std::string_view line) {
  int16_t fields[4] = {};
  const char* at = line.data();
  const char* end = line.data() + line.size();
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      if (at == end || *at != ' ') return std::nullopt;
      ++at;
    }
    // from_chars skips no blanks and reports a number too large for 16 bits, so a doubled blank or
    // 40000 rejects the line.
    auto [next, error] = std::from_chars(at, end, fields[k]);
    if (error != std::errc() || next == at) return std::nullopt;
    at = next;
  }
  // Anything left after the fourth number, such as a fifth, rejects the line too.
  if (at != end || fields[0] < 1 || fields[1] < 1) return std::nullopt;
  return HistoryPoint{fields[0], fields[1], fields[2], fields[3]};
}

}  // namespace

std::string EncodeHistoryLine(const HistoryPoint& point) {
  return std::to_string(point.Day) + " " + std::to_string(point.Empire) + " " +
         std::to_string(point.Planets) + " " + std::to_string(point.Ships) + "\r\n";
}

std::vector<HistoryPoint> DecodeHistory(std::string_view text) {
  std::vector<HistoryPoint> points;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final LF the rest was the last line; emptying the text ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::optional<HistoryPoint> point = DecodeLine(line)) points.push_back(*point);
  }
  return points;
}
