#include "model_door/game_directory.h"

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

// Held: a change that a program ended part-way had committed is completed
// before anything is read.
void TakeOver() {
  std::vector<std::string> bulletins = {Settings.RankBulletinName};
  if (!IsBlankText(Parameters.RankOverride)) bulletins.push_back(Parameters.RankOverride.substr(0, 66));
  RecoverGameChange(bulletins);
}

}  // namespace

void HoldGameDirectory(bool caller_connected) {
  if (AcquireGameLock(0)) return TakeOver();
  // Nobody should sit before a silent screen for the seconds of waiting.
  Tell(kWaitingLines, caller_connected);
  if (caller_connected && Comm.Flush) Comm.Flush();
  if (AcquireGameLock(kGameLockWaitSeconds)) return TakeOver();
  // Told to end while waiting: nothing was read, nothing more is said.
  if (EndSignalled()) {
    if (caller_connected) EndProgramNormally();
    ExitProgram(0);
  }
  Tell(kInUseLines, caller_connected);
  if (caller_connected) EndProgramNormally();
  ExitProgram(0);
}
