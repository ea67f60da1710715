// The telnet filter over what a client may send, cut into reads of the sizes
// the first byte chooses: never more out than in, and the same output however
// the input is cut.
#include <cstdlib>
#include <vector>

#include "serial/telnet_filter.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<uint8_t> Filtered(const uint8_t* data, size_t size, size_t piece) {
  TelnetFilter filter;
  std::vector<uint8_t> out;
  std::vector<uint8_t> buffer;
  for (size_t at = 0; at < size; at += piece) {
    const size_t n = std::min(piece, size - at);
    buffer.assign(data + at, data + at + n);
    const size_t kept = FilterTelnet(filter, buffer.data(), n, buffer.data());
    if (kept > n) abort();
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(kept));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = data[0] % 16 + 1;
  if (Filtered(data + 1, size - 1, piece) != Filtered(data + 1, size - 1, size)) abort();
  return 0;
}
