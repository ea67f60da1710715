#include "model/game_directory.h"

#include "door/door_session.h"
#include "door/terminal_output.h"
#include "platform/game_lock.h"

void HoldGameDirectory() {
  if (AcquireGameLock(kGameLockWaitSeconds)) return;
  PrintLine("");
  PrintLine(" This game is in use on another node right now.");
  PrintLine(" Please try again in a few minutes.");
  PrintLine("");
  EndProgramNormally();
}
