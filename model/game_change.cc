#include "model/game_change.h"

#include <string>
#include <vector>

#include "door/door_settings.h"
#include "door/text_format.h"
#include "model/game_parameters.h"
#include "platform/file_change.h"

namespace {

// The files a change may write outside the game directory: the bulletin.
std::vector<std::string> FilesElsewhere() {
  std::vector<std::string> files = {Settings.RankBulletinName};
  if (!IsBlankText(Parameters.RankOverride)) files.push_back(Parameters.RankOverride.substr(0, 66));
  return files;
}

}  // namespace

void BeginGameChange() { BeginFileChange(kGameChangeJournalName); }

void CommitGameChange() { CommitFileChange(); }

bool GameChangeOpen() { return FileChangeOpen(); }

bool RecoverGameChange() {
  const bool finished = CompleteFileChange(kGameChangeJournalName);
  RemoveTemporariesIn(".");
  for (const std::string& file : FilesElsewhere()) {
    if (!file.empty()) RemoveTemporariesOf(file);
  }
  return finished;
}
