#include "model/game_change.h"

#include <string>
#include <vector>

#include "platform/file_change.h"
#include "platform/program_exit.h"

namespace {

bool change_open = false;

}  // namespace

GameChangeScope::GameChangeScope() {
  if (change_open) {
    WriteLocalReport("Program fault: a change to the game was opened inside another");
    ExitProgram(kFileErrorExitCode);
  }
  BeginFileChange(kGameChangeJournalName, kGameChangeLogName);
  change_open = true;
}

GameChangeScope::~GameChangeScope() { Drop(); }

void GameChangeScope::Commit() {
  if (!change_open) return;
  change_open = false;
  CommitFileChange();
}

void GameChangeScope::Drop() {
  if (!change_open) return;
  change_open = false;
  DropFileChange();
}

bool InsideGameChange() { return change_open; }

void RequireGameChange(const char* writer) {
  if (change_open) return;
  WriteLocalReport(std::string("Program fault: ") + writer + " outside a change to the game");
  ExitProgram(kFileErrorExitCode);
}

bool RecoverGameChange(const std::vector<std::string>& files_elsewhere, bool temporaries_too) {
  const bool finished = CompleteFileChange(kGameChangeJournalName, kGameChangeLogName, temporaries_too);
  if (!temporaries_too) return finished;
  RemoveTemporariesIn(".");
  for (const std::string& file : files_elsewhere) {
    if (!file.empty()) RemoveTemporariesOf(file);
  }
  return finished;
}
