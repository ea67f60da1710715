// The line input, fed whatever a caller's line brings: lines stay within
// their limit and keep only the characters a line may hold, every answer is
// a run of letters and digits, and the call ends when the caller is gone.
#include <algorithm>
#include <cstdlib>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/hooks.h"
#include "door/line_input.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/harness/recording_driver.h"

namespace {

bool KeptInALine(unsigned char c) { return (c >= 32 && c <= 126) || c == 8 || c == 9 || c == 19; }

void AnswerEverything() {
  for (;;) {
    ReadLine();
    if (Session.StackedInput.size() > 201) abort();
    for (char c : Session.StackedInput) {
      if (!KeptInALine(static_cast<unsigned char>(c))) abort();
    }
    while (std::any_of(Session.StackedInput.begin(), Session.StackedInput.end(), IsAnswerCharacter)) {
      std::string answer;
      bool took_default = false;
      const size_t before = Session.StackedInput.size();
      GetAnswer(answer, DefaultsShown, took_default);
      if (!std::all_of(answer.begin(), answer.end(), IsAnswerCharacter)) abort();
      if (Session.StackedInput.size() >= before) abort();
    }
    Session.StackedInput.clear();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InstallRecordingDriver();
  SilenceConsole();
  Session = DoorSession{};
  Session.Deadline = -10000;  // the time check never warns
  Settings = DoorSettings{};
  Hooks = FrameworkHooks{};  // the end of the call ends the program
  TypeWhenAsked(Text(data, size));
  // Runs until the caller, out of input, hangs up.
  if (!RunUntilProgramEnds(AnswerEverything)) abort();
  return 0;
}
