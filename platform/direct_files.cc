#include "platform/direct_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/program_exit.h"

namespace {

bool PathExists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// Finds an entry of directory dir whose name equals component ignoring case.
bool FindCaseless(const std::string& dir, const std::string& component, std::string* found) {
  DIR* listing = opendir(dir.empty() ? "." : dir.c_str());
  if (!listing) return false;
  bool matched = false;
  while (struct dirent* entry = readdir(listing)) {
    if (strcasecmp(entry->d_name, component.c_str()) == 0) {
      *found = entry->d_name;
      matched = true;
      break;
    }
  }
  closedir(listing);
  return matched;
}

// 0, or the errno of the write that failed.
int WriteAllOrError(int fd, const Bytes& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

void WriteAll(int fd, const Bytes& contents, const std::string& name, const char* operation) {
  if (int err = WriteAllOrError(fd, contents)) {
    close(fd);
    FatalFileError(name, operation, err);
  }
}

// Paths the sysop wrote, with the parameter file that names them.
std::map<std::string, std::string>& SysopPaths() {
  static std::map<std::string, std::string> paths;
  return paths;
}

bool NotLater(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec <= b.tv_nsec);
}

// Where the sysop's link at path points, when it is his: one step only, so a
// link found where it points is replaced like any other.
bool SysopLinkTarget(const std::string& name, const std::string& path,
                     const struct stat& link, std::string* target) {
  auto configured = SysopPaths().find(name);
  if (configured == SysopPaths().end()) configured = SysopPaths().find(path);
  if (configured == SysopPaths().end()) return false;
  struct stat parameters {};
  if (stat(configured->second.c_str(), &parameters) != 0) return false;
  // A link's change time cannot be set back: one made after the sysop last
  // wrote his parameter file is not his setting.
  if (!NotLater(link.st_ctim, parameters.st_mtim)) return false;
  char points_at[4096];
  ssize_t length = readlink(path.c_str(), points_at, sizeof points_at - 1);
  if (length <= 0) return false;
  std::string where(points_at, static_cast<size_t>(length));
  if (where[0] != '/' && path.find('/') != std::string::npos) where = FolderOf(path) + "/" + where;
  *target = where;
  return true;
}

// Once per path: the sysop learns of the link the write takes the place of.
void NoteReplacedLink(const std::string& path) {
  static std::set<std::string> noted;
  if (!noted.insert(path).second) return;
  WriteLocalReport("\"" + path + "\" is a symbolic link: it is replaced by a file of the game's own,"
                   " and what it points at is left alone.");
}

std::string WriteTarget(const std::string& name, const std::string& path, bool quiet) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  if (std::string target; SysopLinkTarget(name, path, info, &target)) return target;
  if (!quiet) NoteReplacedLink(path);
  return path;
}

// Read straight into the vector, sized by the file's size: no copy through a
// buffer and no growth, unless the file grew since it was measured.
Bytes ReadFrom(const std::string& path, const std::string& name, int link_flag) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | link_flag);
  if (fd < 0) FatalFileError(name, "open", errno);
  struct stat info {};
  const size_t expected = fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  Bytes contents(expected + 1);  // one byte more, to see the end without a second read
  size_t done = 0;
  for (;;) {
    if (done == contents.size()) contents.resize(contents.size() * 2 + 4096);
    ssize_t n = read(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      FatalFileError(name, "read", err);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  contents.resize(done);
  return contents;
}

// A replaced file keeps its permissions; a new one gets what the umask allows.
mode_t ModeForReplacement(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string WritePath(const std::string& name, bool quiet) {
  return WriteTarget(name, ResolveFileName(name), quiet);
}

void TrustSysopLink(const std::string& name, const std::string& configured_in) {
  if (!name.empty()) SysopPaths()[name] = ResolveFileName(configured_in);
}

bool FolderOpenToOthers(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return false;
  return !((info.st_mode & S_ISVTX) && info.st_uid == geteuid());
}

std::string AbsolutePath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string absolute = real;
  free(real);
  return absolute;
}

std::string ResolveFileName(const std::string& name) {
  if (name.empty() || PathExists(name)) return name;
  std::string resolved;
  size_t start = 0;
  if (name[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string component = name.substr(start, slash == std::string::npos ? std::string::npos
                                                                          : slash - start);
    if (!component.empty()) {
      std::string candidate = resolved + component;
      std::string match;
      if (!PathExists(candidate) && component != "." && component != ".." &&
          FindCaseless(resolved, component, &match)) {
        candidate = resolved + match;
      }
      resolved = candidate;
      if (slash != std::string::npos) resolved += '/';
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return resolved;
}

Bytes ReadWholePath(const std::string& path, const std::string& name) {
  return ReadFrom(path, name, O_NOFOLLOW);
}

Bytes ReadFollowing(const std::string& path, const std::string& name) { return ReadFrom(path, name, 0); }

FileFailure WriteTemporary(const std::string& path, const Bytes& contents, std::string* temporary,
                           bool sync) {
  *temporary = path + kTemporaryMark + "XXXXXX";
  int fd = mkstemp(temporary->data());
  if (fd < 0) return {"create", errno};
  fchmod(fd, ModeForReplacement(path));
  int err = WriteAllOrError(fd, contents);
  // On disk before the rename, so a power cut leaves the old file or the new
  // one, never an empty one.
  if (err == 0 && sync && fdatasync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    unlink(temporary->c_str());
    return {"write", err};
  }
  return {};
}

int SyncFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = fdatasync(fd) == 0 ? 0 : errno;
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

int SyncDirectoryOf(const std::string& path) {
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return err;
}

void AppendToPath(const std::string& path, const Bytes& contents, const std::string& name) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) FatalFileError(name, "open", errno);
  WriteAll(fd, contents, name, "append to");
  if (close(fd) != 0) FatalFileError(name, "append to", errno);
}
