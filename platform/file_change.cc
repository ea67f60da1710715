#include "platform/file_change.h"

#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/change_targets.h"
#include "platform/game_lock.h"
#include "platform/program_exit.h"

namespace {

struct OpenChange {
  bool open = false;
  std::string journal;
  std::string log;
  std::map<std::string, StagedFile> files;  // by the path written
};

OpenChange change;
bool committing_unkept = false;  // in CommitFileChange, before the commit point
std::string log_at_exit;  // the log this program writes to, checkpointed at its end

// A program that wrote to the log leaves the files synced and the log gone
// when it ends, if it can have the game for a moment (else the next program
// that takes the game does it).
void CheckpointAtExit() {
  if (log_at_exit.empty() || !WroteToLog()) return;
  if (!LockGame(GameLockMode::Exclusive, 500)) return;
  CheckpointLog(log_at_exit);
  UnlockGame();
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The bytes of `contents` that differ from `live`, as patches over `live`
// cut to the length of `contents` when that is shorter. Runs a few bytes
// apart are one patch.
void DiffInto(const Bytes& live, const Bytes& contents, StagedFile& staged) {
  constexpr size_t kJoinGap = 32;
  const size_t common = std::min(live.size(), contents.size());
  staged.keep = static_cast<int64_t>(common);
  staged.patches.clear();
  size_t k = 0;
  while (k < common) {
    if (live[k] == contents[k]) {
      ++k;
      continue;
    }
    size_t end = k + 1, same = 0;
    for (size_t j = end; j < common && same < kJoinGap; ++j) {
      if (live[j] == contents[j]) {
        ++same;
      } else {
        same = 0;
        end = j + 1;
      }
    }
    staged.patches.push_back({static_cast<int64_t>(k), Bytes(contents.begin() + static_cast<long>(k),
                                                               contents.begin() + static_cast<long>(end))});
    k = end;
  }
  if (contents.size() > live.size()) {
    staged.patches.push_back({static_cast<int64_t>(live.size()),
                              Bytes(contents.begin() + static_cast<long>(live.size()), contents.end())});
  }
}

Bytes PatchedContents(const std::string& path, const StagedFile& staged, const std::string& name) {
  Bytes bytes = ReadWholePath(path, name);
  if (static_cast<int64_t>(bytes.size()) > staged.keep) bytes.resize(static_cast<size_t>(staged.keep));
  for (const FilePatch& patch : staged.patches) {
    const size_t end = static_cast<size_t>(patch.offset) + patch.bytes.size();
    if (bytes.size() < end) bytes.resize(end);
    std::copy(patch.bytes.begin(), patch.bytes.end(), bytes.begin() + static_cast<long>(patch.offset));
  }
  return bytes;
}

// A patched file's new contents put in a temporary, for a change that goes
// the way of whole files.
void Materialize(const std::string& path, StagedFile& staged) {
  const Bytes contents = PatchedContents(path, staged, path);
  StagedFile whole;
  whole.present = true;
  FileFailure failure = WriteTemporary(path, contents, &whole.temporary, false);
  if (failure.errno_value != 0) FatalFileError(path, failure.operation, failure.errno_value);
  staged = std::move(whole);
}

bool AllPatched(const OpenChange& committing) {
  if (committing.log.empty()) return false;
  for (const auto& entry : committing.files) {
    if (!entry.second.present || !entry.second.patched) return false;
  }
  return true;
}

void ForgetTemporary(const StagedFile& staged) {
  if (!staged.temporary.empty()) unlink(staged.temporary.c_str());
}

// Whatever ends the program before the commit, its temporaries go with it.
void RemoveUncommitted() {
  for (const auto& entry : change.files) ForgetTemporary(entry.second);
  change = OpenChange{};
}

// The change's entry for path, its earlier temporary removed.
StagedFile& FreshEntry(const std::string& path) {
  StagedFile& staged = change.files[path];
  ForgetTemporary(staged);
  staged = StagedFile{};
  return staged;
}

// A temporary beside `to` that is a second link of the file at `from`; false
// where the file system links no files.
bool LinkTemporary(const std::string& from, const std::string& to, std::string* temporary) {
  *temporary = to + kTemporaryMark + "XXXXXX";
  int fd = mkstemp(temporary->data());
  if (fd < 0) return false;
  close(fd);
  unlink(temporary->c_str());
  return link(from.c_str(), temporary->c_str()) == 0;
}

// The journal: a heading, then per file either "put", the temporary and the
// file it replaces, or "remove" and the file, then "end"; every field ends in
// a NUL byte, which no path holds.
constexpr const char* kJournalHeading = "korvane change 1";

struct Journal {
  std::vector<std::pair<std::string, std::string>> puts;  // temporary, target
  std::vector<std::string> removals;
};

void AddField(Bytes& bytes, const std::string& field) {
  bytes.insert(bytes.end(), field.begin(), field.end());
  bytes.push_back(0);
}

Bytes EncodeJournal(const Journal& journal) {
  Bytes bytes;
  AddField(bytes, kJournalHeading);
  for (const auto& [temporary, target] : journal.puts) {
    AddField(bytes, "put");
    AddField(bytes, temporary);
    AddField(bytes, target);
  }
  for (const std::string& target : journal.removals) {
    AddField(bytes, "remove");
    AddField(bytes, target);
  }
  AddField(bytes, "end");
  return bytes;
}

// False when the journal is not one whole journal.
bool DecodeJournal(const Bytes& bytes, Journal* journal) {
  std::vector<std::string> fields;
  std::string field;
  for (uint8_t c : bytes) {
    if (c == 0) {
      fields.push_back(std::move(field));
      field.clear();
    } else {
      field.push_back(static_cast<char>(c));
    }
  }
  if (!field.empty() || fields.size() < 2 || fields.front() != kJournalHeading ||
      fields.back() != "end") {
    return false;
  }
  for (size_t k = 1; k + 1 < fields.size();) {
    if (fields[k] == "put" && k + 3 < fields.size()) {
      journal->puts.emplace_back(fields[k + 1], fields[k + 2]);
      k += 3;
    } else if (fields[k] == "remove" && k + 2 < fields.size()) {
      journal->removals.push_back(fields[k + 1]);
      k += 2;
    } else {
      return false;
    }
  }
  return true;
}

void SyncOrFail(const std::string& path) {
  if (int err = SyncDirectoryOf(path)) FatalFileError(path, "sync the folder of", err);
}

// Every step may have been done already by an earlier attempt: a temporary
// that is gone was renamed, a file to remove that is gone was removed.
void ApplyJournal(const Journal& journal, const std::string& journal_path) {
  std::set<std::string> changed{journal_path};
  for (const auto& [temporary, target] : journal.puts) {
    if (rename(temporary.c_str(), target.c_str()) != 0 && errno != ENOENT) {
      FatalFileError(target, "replace", errno);
    }
    changed.insert(target);
  }
  for (const std::string& target : journal.removals) {
    if (unlink(target.c_str()) != 0 && errno != ENOENT) FatalFileError(target, "remove", errno);
    changed.insert(target);
  }
  std::set<std::string> folders;
  for (const std::string& path : changed) {
    if (folders.insert(FolderOf(path)).second) SyncOrFail(path);
  }
  if (unlink(journal_path.c_str()) != 0 && errno != ENOENT) {
    FatalFileError(journal_path, "remove", errno);
  }
  // Gone for good before anything else is written: a journal that came back
  // after a power cut would be applied again over newer files.
  SyncOrFail(journal_path);
}

// The journal of the change: every temporary synced, with its folder (so
// that its name survives too); on a failure the temporaries are removed.
// The journal's own folder too, though it is synced again after the
// journal's rename: until then a power cut may keep that rename and lose the
// names of temporaries made before it, and the journal would name files that
// are not there.
Journal SyncStagedFiles(const OpenChange& committing) {
  Journal journal;
  std::set<std::string> folders;
  for (const auto& [path, staged] : committing.files) {
    if (!staged.present) {
      journal.removals.push_back(path);
      continue;
    }
    journal.puts.emplace_back(staged.temporary, path);
    int err = SyncFile(staged.temporary);
    if (err == 0 && folders.insert(FolderOf(path)).second) err = SyncDirectoryOf(path);
    if (err != 0) {
      for (const auto& entry : committing.files) ForgetTemporary(entry.second);
      FatalFileError(path, "write", err);
    }
  }
  return journal;
}

bool IsTemporaryTail(const std::string& tail, size_t length) {
  if (tail.size() != length) return false;
  for (char c : tail) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

constexpr size_t kTemporaryTail = 6;  // the characters mkstemp fills in

}  // namespace

void BeginFileChange(const std::string& journal, const std::string& log) {
  static bool cleanup_registered = false;
  if (!cleanup_registered) {
    RegisterCleanup(CheckpointAtExit);
    RegisterCleanup(RemoveUncommitted);
    cleanup_registered = true;
  }
  const std::string log_path = log.empty() ? "" : WritePath(log, true);
  if (!log_path.empty()) log_at_exit = log_path;
  change = OpenChange{true, WritePath(journal, true), log_path, {}};
}

bool FileChangeOpen() { return change.open; }

bool FileChangeUnkept() { return change.open || committing_unkept; }

void DropFileChange() { RemoveUncommitted(); }

void CommitFileChange() {
  OpenChange committing = std::move(change);
  change = OpenChange{};  // from here on the files are read from the disk
  if (!committing.open || committing.files.empty()) return;
  committing_unkept = true;
  if (AllPatched(committing)) {
    // A file written with the bytes it holds is no part of the change; a
    // change of nothing but such files writes nothing at all.
    std::vector<LoggedFile> files;
    for (auto& [path, staged] : committing.files) {
      struct stat info {};
      const bool unchanged = staged.patches.empty() && stat(path.c_str(), &info) == 0 &&
                             static_cast<int64_t>(info.st_size) <= staged.keep;
      if (!unchanged) files.push_back({path, staged.keep, std::move(staged.patches)});
    }
    if (!files.empty()) CommitToLog(committing.log, files);
    committing_unkept = false;
    return;
  }
  if (!committing.log.empty()) CheckpointLog(committing.log);
  for (auto& [path, staged] : committing.files) {
    if (staged.present && staged.patched) Materialize(path, staged);
  }
  Journal journal = SyncStagedFiles(committing);
  std::string temporary;
  FileFailure failure = WriteTemporary(committing.journal, EncodeJournal(journal), &temporary);
  if (failure.errno_value == 0 && rename(temporary.c_str(), committing.journal.c_str()) != 0) {
    failure = {"replace", errno};
    unlink(temporary.c_str());
  }
  if (failure.errno_value != 0) {
    for (const auto& entry : committing.files) ForgetTemporary(entry.second);
    FatalFileError(committing.journal, failure.operation, failure.errno_value);
  }
  // Committed: the journal is in place (the next program completes it).
  // Made durable, then carried out.
  committing_unkept = false;
  SyncOrFail(committing.journal);
  ApplyJournal(journal, committing.journal);
}

namespace {

// Why a journal names a file that is not the game's; empty when it names
// none. Its targets are replaced or removed, never followed, so a link there
// is no harm (a write of the game's own replaces one); what a temporary is,
// the target becomes, so that must be a file the game made.
std::string RefusedJournal(const Journal& journal) {
  for (const auto& [temporary, target] : journal.puts) {
    std::string refused = RefusedChangeTemporary(temporary);
    if (refused.empty()) refused = RefusedChangeTarget(target, false);
    if (!refused.empty()) return refused;
  }
  for (const std::string& target : journal.removals) {
    if (std::string refused = RefusedChangeTarget(target, false); !refused.empty()) return refused;
  }
  return "";
}

bool CompleteJournal(const std::string& journal_name) {
  const std::string path = WritePath(journal_name, true);
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return false;
  if (S_ISLNK(info.st_mode)) {
    // The game renames a journal it wrote into place, never a link: this one
    // names no change of the game's to finish.
    WriteLocalReport("\"" + path + "\" is a symbolic link, not a journal of the game's: removed.");
    if (unlink(path.c_str()) != 0) FatalFileError(path, "remove", errno);
    return false;
  }
  Journal journal;
  if (!DecodeJournal(ReadWholePath(path, path), &journal)) {
    // Never committed whole (a journal is renamed into place complete), so
    // it names nothing to finish.
    if (unlink(path.c_str()) != 0) FatalFileError(path, "remove", errno);
    return false;
  }
  if (std::string refused = RefusedJournal(journal); !refused.empty()) {
    SetAsideRefused(path, refused);
    return false;
  }
  ApplyJournal(journal, path);
  return true;
}

}  // namespace

bool CompleteFileChange(const std::string& journal_name, const std::string& log, bool after_crash) {
  // A journal is committed only once the log was checkpointed, so the log
  // holds nothing older than the journal's files.
  const bool finished = CompleteJournal(journal_name);
  if (log.empty()) return finished;
  const std::string log_path = WritePath(log, true);
  ReplayLog(log_path, after_crash);
  if (after_crash) CheckpointLog(log_path);
  return finished;
}

namespace {

// Removes the entries of the folder that are temporaries, of `base` alone
// when it is not empty.
void RemoveTemporaries(const std::string& folder, const std::string& base) {
  const std::string dir = folder == "." ? "" : folder + "/";
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  std::vector<std::string> stale;
  while (struct dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0 || (!base.empty() && name.substr(0, mark) != base)) {
      continue;
    }
    if (IsTemporaryTail(name.substr(mark + std::strlen(kTemporaryMark)), kTemporaryTail)) {
      stale.push_back(dir + name);
    }
  }
  closedir(listing);
  for (const std::string& path : stale) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) FatalFileError(path, "remove", errno);
  }
}

}  // namespace

void RemoveTemporariesOf(const std::string& file) {
  const std::string path = WritePath(file, true);
  const size_t slash = path.rfind('/');
  RemoveTemporaries(FolderOf(path), slash == std::string::npos ? path : path.substr(slash + 1));
}

void RemoveTemporariesIn(const std::string& folder) { RemoveTemporaries(folder, ""); }

const StagedFile* StagedVersion(const std::string& path) {
  auto found = change.files.find(path);
  return found == change.files.end() ? nullptr : &found->second;
}

Bytes StagedContents(const std::string& path, const StagedFile& staged, const std::string& name) {
  return staged.patched ? PatchedContents(path, staged, name) : ReadWholePath(staged.temporary, name);
}

int64_t StagedSize(const StagedFile& staged, const std::string& name) {
  if (staged.patched) {
    int64_t size = staged.keep;
    for (const FilePatch& patch : staged.patches) {
      size = std::max<int64_t>(size, patch.offset + static_cast<int64_t>(patch.bytes.size()));
    }
    return size;
  }
  struct stat info {};
  if (stat(staged.temporary.c_str(), &info) != 0) FatalFileError(name, "examine", errno);
  return static_cast<int64_t>(info.st_size);
}

void StageWrite(const std::string& path, const Bytes& contents, const std::string& name) {
  const StagedFile* before = StagedVersion(path);
  if (!change.log.empty() && (before == nullptr || before->patched) && IsRegularFile(path)) {
    // A file that keeps its name: what changes of it is bytes.
    const Bytes live = ReadWholePath(path, name);
    StagedFile& staged = FreshEntry(path);
    staged.present = true;
    staged.patched = true;
    DiffInto(live, contents, staged);
    return;
  }
  StagedFile& staged = FreshEntry(path);
  FileFailure failure = WriteTemporary(path, contents, &staged.temporary, false);
  if (failure.errno_value != 0) {
    staged.temporary.clear();
    FatalFileError(name, failure.operation, failure.errno_value);
  }
  staged.present = true;
}

void StageAppend(const std::string& path, const Bytes& contents, const std::string& name) {
  auto found = change.files.find(path);
  if (found != change.files.end() && found->second.present && found->second.patched) {
    StagedFile& patched = found->second;
    patched.patches.push_back({StagedSize(patched, name), contents});
    return;
  }
  if (found == change.files.end() && !change.log.empty() && IsRegularFile(path)) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) FatalFileError(name, "examine", errno);
    StagedFile& patched = change.files[path];
    patched.present = true;
    patched.patched = true;
    patched.keep = static_cast<int64_t>(info.st_size);
    patched.patches.push_back({patched.keep, contents});
    return;
  }
  const StagedFile* staged = StagedVersion(path);
  if (staged && staged->present && !staged->linked) {
    AppendToPath(staged->temporary, contents, name);
    return;
  }
  // The live file (or a link of it) is never written: the change gets a copy.
  Bytes whole = staged && staged->present ? ReadWholePath(staged->temporary, name)
                                          : ReadWholePath(path, name);
  whole.insert(whole.end(), contents.begin(), contents.end());
  StageWrite(path, whole, name);
}

void StageRename(const std::string& from, const std::string& to, const std::string& name) {
  auto source = change.files.find(from);
  if (source != change.files.end() && source->second.present && source->second.patched) {
    Materialize(from, source->second);
  }
  if (source != change.files.end() && source->second.present) {
    StagedFile moved = std::move(source->second);
    source->second = StagedFile{};  // removed, its temporary now the target's
    FreshEntry(to) = std::move(moved);
    return;
  }
  std::string temporary;
  if (LinkTemporary(from, to, &temporary)) {
    StagedFile& linked = FreshEntry(to);
    linked.present = true;
    linked.temporary = temporary;
    linked.linked = true;
  } else {
    StageWrite(to, ReadWholePath(from, name), name);
  }
  StageRemoval(from);
}

void StageRemoval(const std::string& path) { FreshEntry(path); }

// Always a temporary, never patches: a file written piece by piece is a new
// whole file, put in place by the rename journal.
std::string StageEmptyTemporary(const std::string& path, const std::string& name) {
  StagedFile& staged = FreshEntry(path);
  FileFailure failure = WriteTemporary(path, {}, &staged.temporary, false);
  if (failure.errno_value != 0) {
    staged.temporary.clear();
    FatalFileError(name, failure.operation, failure.errno_value);
  }
  staged.present = true;
  return staged.temporary;
}
