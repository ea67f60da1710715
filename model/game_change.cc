#include "model/game_change.h"

#include <string>
#include <vector>

#include "door/door_settings.h"
#include "door/text_format.h"
#include "model/file_names.h"
#include "model/game_day.h"
#include "model/game_parameters.h"
#include "platform/file_change.h"

namespace {

// Every file a change can write, whose temporaries a stopped program leaves.
std::vector<std::string> GameFiles() {
  std::vector<std::string> files = {
      FileNames.PlanetOrderFileName, FileNames.EmpireOrderFileName, FileNames.PlanetFileName,
      FileNames.EmpireFileName,      FileNames.OrderFileName,       FileNames.NewOrderFileName,
      FileNames.ResultFileName,      FileNames.NewResultFileName,   FileNames.MessageFileName,
      FileNames.NewMessageFileName,  FileNames.OldMessageFileName,  kOldOrderFileName,
      kOldResultFileName,            kGameDayFileName,              kGameChangeJournalName,
      Settings.RankBulletinName};
  if (!IsBlankText(Parameters.RankOverride)) files.push_back(Parameters.RankOverride.substr(0, 66));
  return files;
}

}  // namespace

void BeginGameChange() { BeginFileChange(kGameChangeJournalName); }

void CommitGameChange() { CommitFileChange(); }

bool GameChangeOpen() { return FileChangeOpen(); }

bool RecoverGameChange() {
  const bool finished = CompleteFileChange(kGameChangeJournalName);
  for (const std::string& file : GameFiles()) {
    if (!file.empty()) RemoveTemporariesOf(file);
  }
  return finished;
}
