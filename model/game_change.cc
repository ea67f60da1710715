/*
 * Ties the general file-change calls to one journal name, so that recovery looks for the same
 * journal a change was begun with.
 */
#include "model/game_change.h"

#include <string>
#include <vector>

#include "platform/file_change.h"

void BeginGameChange() { BeginFileChange(kGameChangeJournalName); }

void CommitGameChange() { CommitFileChange(); }

bool GameChangeOpen() { return FileChangeOpen(); }

bool RecoverGameChange(const std::vector<std::string>& files_elsewhere) {
  // Comes before the clean-up, so a committed change is in place before leftover temporaries are
  // removed.
  const bool finished = CompleteFileChange(kGameChangeJournalName);
  RemoveTemporariesIn(".");
  for (const std::string& file : files_elsewhere) {
    if (!file.empty()) RemoveTemporariesOf(file);
  }
  return finished;
}
