#include "model_door/game_directory.h"

#include <array>
#include <string>
#include <vector>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "model/data_base.h"
#include "model/file_names.h"
#include "model/game_change.h"
#include "model_door/game_day.h"
#include "model/game_parameters.h"
#include "platform/console.h"
#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/game_lock.h"
#include "platform/program_exit.h"
#include "serial/comm_driver.h"

namespace {

// Another node's change takes about a millisecond; a wait longer than this
// is worth a line to the caller.
constexpr int kMomentMs = 300;

constexpr const char* kWaitingLines[] = {"", " Another node is using this game: please wait..."};
constexpr const char* kInUseLines[] = {"", " This game is in use on another node right now.",
                                       " Please try again in a few minutes.", ""};

struct GameAccess {
  bool opened = false;
  bool caller_connected = false;
  GameReads reads;
  bool keep_own_fields = false;
  std::array<FileStamp, 6> stamps;  // of the files as last read, and of the log
  int16_t day_told = 0;             // the game day the program last went on with
  GameChangeScope* open_change = nullptr;
};

GameAccess access;

template <size_t N>
void Tell(const char* const (&lines)[N]) {
  for (const char* line : lines) {
    if (access.caller_connected) {
      PrintLine(line);
    } else {
      ConsoleWriteLine(line);
    }
  }
}

[[noreturn]] void GiveUp() {
  if (access.caller_connected) EndProgramNormally();
  ExitProgram(0);
}

// The lock, or the end of the program when another holds it for seconds.
void TakeGame(GameLockMode mode) {
  if (LockGame(mode, kMomentMs)) return;
  // Nobody should sit before a silent screen for the seconds of waiting.
  Tell(kWaitingLines);
  if (access.caller_connected && Comm.Flush) Comm.Flush();
  if (LockGame(mode, kGameLockWaitSeconds * 1000)) return;
  // Told to end while waiting: nothing was read, nothing more is said.
  if (!EndSignalled()) Tell(kInUseLines);
  GiveUp();
}

std::vector<std::string> Bulletins() {
  std::vector<std::string> bulletins = {Settings.RankBulletinName};
  if (!IsBlankText(Parameters.RankOverride)) bulletins.push_back(Parameters.RankOverride.substr(0, 66));
  return bulletins;
}

// The log grows with every small change, so a change written in place
// within one tick of the clock is not missed.
std::array<FileStamp, 6> CurrentStamps() {
  return {StampOf(kGameDayFileName),           StampOf(FileNames.EmpireFileName),
          StampOf(FileNames.PlanetFileName),   StampOf(FileNames.PlanetOrderFileName),
          StampOf(FileNames.EmpireOrderFileName), StampOf(kGameChangeLogName)};
}

// The fields of the player's record that only his own session changes.
struct OwnFields {
  bool ExpertMode, AnsiMode;
  std::array<int16_t, 5> Colours;
  int16_t ViewWidth, MapWidth, LastDayOn;
  std::string PlayerName;
};

OwnFields OwnFieldsOf(const EmpireRecord& empire) {
  return {empire.ExpertMode, empire.AnsiMode,  empire.Colours,   empire.ViewWidth,
          empire.MapWidth,   empire.LastDayOn, empire.PlayerName};
}

void PutOwnFields(const OwnFields& own, EmpireRecord& empire) {
  // A slot the sysop freed, or another player's now, is not his to write.
  if (empire.SlotFree || empire.PlayerName != own.PlayerName) return;
  empire.ExpertMode = own.ExpertMode;
  empire.AnsiMode = own.AnsiMode;
  empire.Colours = own.Colours;
  empire.ViewWidth = own.ViewWidth;
  empire.MapWidth = own.MapWidth;
  empire.LastDayOn = own.LastDayOn;
}

bool KeepsOwnFields() {
  return access.keep_own_fields && CurrentEmpire >= 1 && CurrentEmpire <= EmpireCount() &&
         DataBase.EmpiresLoaded;
}

// The records as they are on disk now (the game held).
void ReadRecords() {
  if (!access.opened) return;
  const bool keep = KeepsOwnFields();
  const OwnFields own = keep ? OwnFieldsOf(Empires[CurrentEmpire]) : OwnFields{};
  ReadGameDay();
  LoadEmpires();
  LoadPlanets();
  if (access.reads.SortedLists) {
    LoadPlanetOrder();
    LoadEmpireOrder();
  }
  if (keep) PutOwnFields(own, Empires[CurrentEmpire]);
}

}  // namespace

void OpenGame(const GameReads& reads, bool caller_connected) {
  access.caller_connected = caller_connected;
  access.reads = reads;
  TakeGame(GameLockMode::Exclusive);
  RecoverGameChange(Bulletins());
  access.opened = true;
  ReadRecords();
  access.day_told = GameDay;
  access.stamps = CurrentStamps();
  UnlockGame();
}

bool ChangeGame(const std::function<bool()>& action) {
  TakeGame(GameLockMode::Exclusive);
  // A program that opened no game has had nothing mended yet.
  RecoverGameChange(Bulletins(), !access.opened);
  ReadRecords();
  const int16_t day_read = GameDay;
  bool done = false;
  {
    GameChangeScope change;
    access.open_change = &change;
    done = action();
    if (done) change.Commit();
    access.open_change = nullptr;
  }
  // A refused action may have changed the records before it refused.
  if (!done) ReadRecords();
  // A day this program ran itself is news to nobody here.
  if (done && GameDay != day_read && day_read == access.day_told) access.day_told = GameDay;
  access.stamps = CurrentStamps();
  UnlockGame();
  return done;
}

GameRefresh RefreshGame() {
  if (!access.opened || InsideGameChange()) return {};
  GameRefresh refresh;
  if (CurrentStamps() != access.stamps) {
    TakeGame(GameLockMode::Shared);
    ReadRecords();
    access.stamps = CurrentStamps();
    UnlockGame();
    refresh.Reread = true;
  }
  // The day may have been read by a change since the last refresh.
  refresh.NewDay = GameDay != access.day_told;
  access.day_told = GameDay;
  return refresh;
}

void KeepPlayersOwnFields(bool keep) { access.keep_own_fields = keep; }

void PrepareAbnormalExit() {
  if (access.open_change) access.open_change->Drop();
  access.open_change = nullptr;
  UnlockGame();
  access.caller_connected = false;
}
