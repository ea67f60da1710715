/*
 * Takes the game's lock for this program or ends it. With the lock held, unfinished changes are
 * completed before the function returns, and the lock is still held then. A failed wait leads to
 * exit code 0.
 */
#include "model/game_directory.h"

#include <string>
#include <vector>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "model/game_change.h"
#include "model/game_parameters.h"
#include "platform/console.h"
#include "platform/end_signals.h"
#include "platform/game_lock.h"
#include "platform/program_exit.h"

namespace {

constexpr const char* kInUseLines[] = {"", " This game is in use on another node right now.",
                                       " Please try again in a few minutes.", ""};

}  // namespace

void HoldGameDirectory(bool caller_connected) {
  if (AcquireGameLock(kGameLockWaitSeconds)) {
    std::vector<std::string> bulletins = {Settings.RankBulletinName};
    // A blank override, such as the default single space, adds no bulletin; a name of 200
    // characters is cut to its first 66.
    if (!IsBlankText(Parameters.RankOverride)) bulletins.push_back(Parameters.RankOverride.substr(0, 66));
    RecoverGameChange(bulletins);
    return;
  }
  // Told to end while waiting: nothing was read, nothing is said.
  if (EndSignalled()) {
    if (caller_connected) EndProgramNormally();
    ExitProgram(0);
  }
  for (const char* line : kInUseLines) {
    if (caller_connected) {
      PrintLine(line);
    } else {
      ConsoleWriteLine(line);
    }
  }
  if (caller_connected) EndProgramNormally();
  ExitProgram(0);
}
