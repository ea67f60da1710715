#include "door/idle_limit.h"

#include <string>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/line_input.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "platform/clock.h"

namespace {

struct IdleState {
  long long LastActivity = 0;  // wall-clock seconds; 0 before the first wait
  bool Warned = false;
};

IdleState idle;

// The warning comes a minute before the end (halfway for a limit of one minute).
long long WarningAfter(long long limit_seconds) { return limit_seconds > 60 ? limit_seconds - 60 : limit_seconds / 2; }

// The time really left, as the caller should read it: seconds under two
// minutes unless they make whole minutes.
std::string TimeLeftText(long long seconds) {
  if (seconds < 120 && seconds % 60 != 0) return CountText(static_cast<int>(seconds), "second");
  return CountText(static_cast<int>((seconds + 30) / 60), "minute");
}

}  // namespace

void NoteActivity() {
  idle.LastActivity = WallClockSeconds();
  idle.Warned = false;
}

void CheckIdleCaller() {
  if (Settings.LocalMode || Settings.IdleMinutes <= 0) return;
  const long long now = WallClockSeconds();
  if (idle.LastActivity == 0 || now < idle.LastActivity) idle.LastActivity = now;  // first wait, or the clock set back
  const long long limit = Settings.IdleMinutes * 60LL;
  const long long idle_for = now - idle.LastActivity;
  if (idle_for >= limit) {
    PrintLine("");
    PrintLine("   No input for " + CountText(Settings.IdleMinutes, "minute") + ", the call is ended.");
    PrintLine("   .... GoodBye!");
    EndProgramAbnormally();
  }
  if (idle_for >= WarningAfter(limit) && !idle.Warned) {
    idle.Warned = true;
    PrintLine("");
    PrintLine("   Are you still there? Without a key the call ends in " + TimeLeftText(limit - idle_for) + ".");
    // The question again, with what was typed of the answer so far.
    ShowPrompt();
    SetForeground(kInputColour);
    PrintText(Session.StackedInput);
  }
}
