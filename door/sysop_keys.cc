/*
 * Maps the sysop's function keys to actions through a table, so a new key needs only a new row.
 * Actions share Session and the local console window with the rest of the output code.
 */
#include "door/sysop_keys.h"

#include "door/door_session.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "platform/console.h"

namespace {

void RingBell() { PrintText("\a"); }

// The caller's screen is not touched.
void ClearLocalWindow() { ConsoleClearWindow(); }

struct SysopKey {
  int code;
  void (*action)();
};

constexpr SysopKey kSysopKeys[] = {
    {.code = kKeyF1, .action = EjectCaller},
    {.code = kKeyF5, .action = RingBell},
    {.code = kKeyF7, .action = ClearLocalWindow},
    {.code = kKeyF9, .action = ToggleSnoop},
    {.code = kKeyF10, .action = SysopChat},
};

}  // namespace

void HandleSysopKey(int second_code) {
  for (const SysopKey& key : kSysopKeys) {
    if (key.code == second_code) {
      key.action();
      return;
    }
  }
}

void EjectCaller() {
  PrintLine(" ");
  PrintLine(" ");
  // Goes through PrintLine so that the caller reads it before the program ends.
  PrintLine("The Sysop is returning you to the BBS now.");
  EndProgramAbnormally();
}

void ToggleSnoop() {
  // Flipped first, because DrawStatusLine decides by the new value.
  Session.SnoopOn = !Session.SnoopOn;
  if (Session.SnoopOn) {
    WriteLocalLine("Snoop On!!!");
  } else {
    // The window is widened to Y2 so that the wipe includes the two status rows, then narrowed
    // again to keep later text off them.
    ConsoleSetWindow(Session.X1, Session.Y1, Session.X2, Session.Y2);
    ConsoleClearWindow();
    ConsoleSetWindow(Session.X1, Session.Y1, Session.X2, Session.Y2 - 2);
    WriteLocalLine("Snoop Off!!");
  }
  DrawStatusLine();
}
