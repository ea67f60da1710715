/*
 * Maps the caller's bytes one at a time, remembering between calls only whether the last one was a
 * CR.
 */
#include "serial/key_filter.h"

namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kDelete = 127;

}  // namespace

bool FilterKey(KeyFilter& filter, uint8_t in, uint8_t& out) {
  bool after_cr = filter.AfterCarriageReturn;
  // Replaced on every byte, so 13 10 10 gives 13 10.
  filter.AfterCarriageReturn = in == kCarriageReturn;
  if (after_cr && (in == kLineFeed || in == 0)) return false;
  out = in == kDelete ? kBackspace : in;
  return true;
}
