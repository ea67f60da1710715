// The door's clock faked from outside with Debian's libfaketime: the time of
// day stands still at what the test last set, so that each prompt of a call
// falls in the minute the test chooses, without waiting for the real clock.
#pragma once

#include <string>

#include "tests/callers/caller_line.h"
#include "tests/harness/scratch_files.h"

struct FakeClock {
  std::string library;  // the preload library; empty when it cannot be used
  std::string why_not;  // why not, for the test's skip message
  std::string file;     // the time the door reads, "2026-12-20 hh:mm:ss"

  // Looks for libfaketime and checks that it fakes a program's clock here.
  explicit FakeClock(const ScratchDirectory& dir);
  bool Usable() const { return !library.empty(); }

  // From now on the door's clock reads this time of day ("hh:mm:ss") on a
  // fixed date in December, far from any change of summer time.
  void Set(const std::string& time_of_day) const;

  // What the door needs in its environment to read the faked clock.
  Environment DoorEnvironment() const;
};
