/*
 * Each check here answers with text: empty means accepted, anything else is the reason, worded so
 * that SetAsideRefused can put it in its report. The name is judged first and the disk is looked
 * at only for a name that passed. The set of noted paths and the installed predicate are shared by
 * the whole process and start empty, so until they are filled only names without a slash pass.
 */
#include "platform/change_targets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "platform/direct_files.h"
#include "platform/program_exit.h"

namespace {

std::function<bool(const std::string&)> targets_elsewhere;
std::set<std::string> own_targets;

// "." and ".." hold no slash but name directories, so they are excluded separately.
bool PlainName(const std::string& path) {
  return !path.empty() && path != "." && path != ".." && path.find('/') == std::string::npos;
}

constexpr size_t kTemporaryTail = 6;  // the characters mkstemp fills in

// What a set-aside file is called: the name with ".refused", then a number
// when that is taken by one set aside before.
std::string SetAsideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string name = path + ".refused" + (n == 1 ? "" : "-" + std::to_string(n));
    struct stat info {};
    // lstat also finds a dangling symbolic link, so that name counts as taken and the later rename
    // does not replace it.
    if (lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
  }
}

// Why the file at path, when there is one, is not a plain file; empty when
// it is one or there is none.
std::string NotPlainFile(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return "";
  return "\"" + path + (S_ISLNK(info.st_mode) ? "\" is a symbolic link" : "\" is not a plain file");
}

}  // namespace

void SetChangeTargetsElsewhere(std::function<bool(const std::string&)> elsewhere) {
  targets_elsewhere = std::move(elsewhere);
}

void NoteOwnChangeTarget(const std::string& path) { own_targets.insert(path); }

std::string RefusedChangeTarget(const std::string& path, bool regular) {
  const bool known = PlainName(path) || own_targets.count(path) > 0 ||
                     (targets_elsewhere && targets_elsewhere(path));
  if (!known) return "\"" + path + "\" is no file of the game's";
  return regular ? NotPlainFile(path) : "";
}

std::string RefusedChangeTemporary(const std::string& temporary) {
  // The last mark is the one that counts, so the target's own name may contain the mark too;
  // everything before it is the target, which may not be empty.
  const size_t mark = temporary.rfind(kTemporaryMark);
  const size_t tail = mark == std::string::npos ? 0 : mark + std::strlen(kTemporaryMark);
  bool named = mark != std::string::npos && mark > 0 && temporary.size() - tail == kTemporaryTail;
  for (size_t k = tail; named && k < temporary.size(); ++k) {
    named = std::isalnum(static_cast<unsigned char>(temporary[k])) != 0;
  }
  if (!named) return "\"" + temporary + "\" is no temporary of the game's";
  // With false only the target's name is judged; the file type checked is the temporary's own,
  // below.
  if (std::string refused = RefusedChangeTarget(temporary.substr(0, mark), false); !refused.empty()) {
    return refused;
  }
  return NotPlainFile(temporary);
}

void SetAsideRefused(const std::string& path, const std::string& why) {
  const std::string aside = SetAsideName(path);
  if (rename(path.c_str(), aside.c_str()) != 0) FatalFileError(path, "set aside", errno);
  // The folder is synced before the report, so the new name it gives survives a power cut.
  if (int err = SyncDirectoryOf(path)) FatalFileError(path, "sync the folder of", err);
  WriteLocalReport("\"" + path + "\" was not carried out: " + why + ". It is kept as \"" + aside +
                   "\"; the game goes on as it stands.");
}
