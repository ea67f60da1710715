#include "platform/file_change.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/program_exit.h"

namespace {

struct OpenChange {
  bool open = false;
  std::string journal;
  std::map<std::string, StagedFile> files;  // by the path written
};

OpenChange change;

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

void RemoveTemporaries(const Journal& journal) {
  for (const auto& put : journal.puts) unlink(put.first.c_str());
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
    size_t slash = path.rfind('/');
    if (folders.insert(slash == std::string::npos ? "" : path.substr(0, slash)).second) {
      SyncOrFail(path);
    }
  }
  if (unlink(journal_path.c_str()) != 0 && errno != ENOENT) {
    FatalFileError(journal_path, "remove", errno);
  }
  // Gone for good before anything else is written: a journal that came back
  // after a power cut would be applied again over newer files.
  SyncOrFail(journal_path);
}

// Writes the temporaries; on a failure removes those written and ends.
Journal WriteStagedFiles(const std::map<std::string, StagedFile>& files) {
  Journal journal;
  for (const auto& [path, staged] : files) {
    if (!staged.present) {
      journal.removals.push_back(path);
      continue;
    }
    std::string temporary;
    FileFailure failure = WriteTemporary(path, staged.contents, &temporary);
    if (failure.errno_value != 0) {
      RemoveTemporaries(journal);
      FatalFileError(path, failure.operation, failure.errno_value);
    }
    journal.puts.emplace_back(temporary, path);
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

void BeginFileChange(const std::string& journal) {
  change = OpenChange{true, WritePath(journal), {}};
}

bool FileChangeOpen() { return change.open; }

void DropFileChange() { change = OpenChange{}; }

void CommitFileChange() {
  OpenChange committing = std::move(change);
  change = OpenChange{};  // from here on the files are read from the disk
  if (!committing.open || committing.files.empty()) return;
  Journal journal = WriteStagedFiles(committing.files);
  std::string temporary;
  FileFailure failure = WriteTemporary(committing.journal, EncodeJournal(journal), &temporary);
  if (failure.errno_value != 0) {
    RemoveTemporaries(journal);
    FatalFileError(committing.journal, failure.operation, failure.errno_value);
  }
  if (rename(temporary.c_str(), committing.journal.c_str()) != 0) {
    int err = errno;
    unlink(temporary.c_str());
    RemoveTemporaries(journal);
    FatalFileError(committing.journal, "replace", err);
  }
  // Committed: the journal is in place. Made durable, then carried out.
  SyncOrFail(committing.journal);
  ApplyJournal(journal, committing.journal);
}

bool CompleteFileChange(const std::string& journal_name) {
  const std::string path = WritePath(journal_name);
  if (access(path.c_str(), F_OK) != 0) return false;
  Journal journal;
  if (!DecodeJournal(ReadWholeFile(path), &journal)) {
    // Never committed whole (a journal is renamed into place complete), so
    // it names nothing to finish.
    if (unlink(path.c_str()) != 0) FatalFileError(path, "remove", errno);
    return false;
  }
  ApplyJournal(journal, path);
  return true;
}

void RemoveTemporariesOf(const std::string& file) {
  const std::string path = WritePath(file);
  size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string marked = base + kTemporaryMark;
  const std::string dotted = base + ".";
  DIR* listing = opendir(dir.c_str());
  if (!listing) return;
  std::vector<std::string> stale;
  while (struct dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    if ((name.starts_with(marked) && IsTemporaryTail(name.substr(marked.size()), kTemporaryTail)) ||
        (name.starts_with(dotted) && IsTemporaryTail(name.substr(dotted.size()), kTemporaryTail))) {
      stale.push_back(dir == "." ? name : dir + name);
    }
  }
  closedir(listing);
  for (const std::string& name : stale) {
    if (unlink(name.c_str()) != 0 && errno != ENOENT) FatalFileError(name, "remove", errno);
  }
}

const StagedFile* StagedVersion(const std::string& path) {
  auto found = change.files.find(path);
  return found == change.files.end() ? nullptr : &found->second;
}

void StageContents(const std::string& path, Bytes contents) {
  change.files[path] = StagedFile{true, std::move(contents)};
}

void StageRemoval(const std::string& path) { change.files[path] = StagedFile{false, {}}; }
