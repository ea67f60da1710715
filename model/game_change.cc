/*
 * Keeps the one open change to the game as a flag shared by the scope and the guard that writers
 * call. Opening a scope begins the file change and raises the flag; the first Commit or Drop
 * lowers it, so the destructor's Drop then finds nothing to do. Recovery names the permitted
 * outside paths before it completes a change left behind.
 */
#include "model/game_change.h"

#include <string>
#include <vector>

#include "model/file_names.h"
#include "platform/change_targets.h"
#include "platform/direct_files.h"
#include "platform/file_change.h"
#include "platform/program_exit.h"

namespace {

bool change_open = false;

}  // namespace

GameChangeScope::GameChangeScope() {
  // The flag serves the whole program, so the Drop of a nested scope would end the outer change.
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
  // Lowered before the commit, so that no later Drop can reach a change already being committed.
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

namespace {

// The files the game writes outside its directory: each bulletin as named,
// as resolved and where a link of the sysop's sends it, and their dated
// copies beside them.
void AllowFilesElsewhere(const std::vector<std::string>& files_elsewhere) {
  std::vector<std::string> paths;
  for (const std::string& file : files_elsewhere) {
    if (file.empty()) continue;
    for (const std::string& path : {file, ResolveFileName(file), WritePath(file, true)}) {
      paths.push_back(path);
    }
  }
  // The list is captured by value because the local vector is gone once this function returns.
  SetChangeTargetsElsewhere([paths](const std::string& path) {
    for (const std::string& known : paths) {
      if (path == known || IsFinalBulletinName(path, known)) return true;
    }
    return false;
  });
}

}  // namespace

bool RecoverGameChange(const std::vector<std::string>& files_elsewhere, bool temporaries_too) {
  AllowFilesElsewhere(files_elsewhere);
  const bool finished = CompleteFileChange(kGameChangeJournalName, kGameChangeLogName, temporaries_too);
  if (!temporaries_too) return finished;
  RemoveTemporariesIn(".");
  for (const std::string& file : files_elsewhere) {
    if (!file.empty()) RemoveTemporariesOf(file);
  }
  return finished;
}
