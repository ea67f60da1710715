// The race history's reader, over any bytes: it takes at most a line per
// line end (and the last line), each with a day and an empire of at least
// 1, and what the writer makes of them reads back the same.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "web/history_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<HistoryPoint> points = DecodeHistory(text);
  std::string encoded;
  for (const HistoryPoint& point : points) {
    if (point.Day < 1 || point.Empire < 1) abort();
    encoded += EncodeHistoryLine(point);
  }
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (points.size() > lines || DecodeHistory(encoded) != points) abort();
  return 0;
}
