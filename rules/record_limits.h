// The limits of the records' fields as the rules meet them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/data_base.h"

// Ship counts, productions and the empires' totals are 16-bit fields; their
// sums saturate at the field's limits instead of wrapping.
inline int16_t SaturatedSum(int a, int b) {
  return static_cast<int16_t>(std::clamp(a + b, int{INT16_MIN}, int{INT16_MAX}));
}

// Whether an Owner or FleetOwner value names an empire of this game (the
// sysop's editor checks nothing, so a planet may carry any number).
inline bool IsEmpireNumber(int n) { return n >= 1 && n <= EmpireCount(); }
