#include "model/game_directory.h"

#include "door/door_session.h"
#include "door/terminal_output.h"
#include "platform/console.h"
#include "platform/game_lock.h"
#include "platform/program_exit.h"
#include "serial/comm_driver.h"

namespace {

constexpr const char* kWaitingLines[] = {"", " Another node is using this game: please wait..."};
constexpr const char* kInUseLines[] = {"", " This game is in use on another node right now.",
                                       " Please try again in a few minutes.", ""};

template <size_t N>
void Tell(const char* const (&lines)[N], bool caller_connected) {
  for (const char* line : lines) {
    if (caller_connected) {
      PrintLine(line);
    } else {
      ConsoleWriteLine(line);
    }
  }
}

}  // namespace

void HoldGameDirectory(bool caller_connected) {
  if (AcquireGameLock(0)) return;
  // Nobody should sit before a silent screen for the seconds of waiting.
  Tell(kWaitingLines, caller_connected);
  if (caller_connected && Comm.Flush) Comm.Flush();
  if (AcquireGameLock(kGameLockWaitSeconds)) return;
  Tell(kInUseLines, caller_connected);
  if (caller_connected) EndProgramNormally();
  ExitProgram(0);
}
