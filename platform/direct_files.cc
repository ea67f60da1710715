#include "platform/direct_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

// A file written whole replaces what a symbolic link points at, never the
// link itself: a sysop may link the standings bulletin into the BBS's own
// folders.
std::string WriteTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string target = real;
  free(real);
  return target;
}

// A replaced file keeps its permissions; a new one gets what the umask allows.
mode_t ModeForReplacement(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string WritePath(const std::string& name) { return WriteTarget(ResolveFileName(name)); }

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

// Read straight into the vector, sized by the file's size: no copy through a
// buffer and no growth, unless the file grew since it was measured.
Bytes ReadWholePath(const std::string& path, const std::string& name) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) FatalFileError(name, "open", errno);
  WriteAll(fd, contents, name, "append to");
  if (close(fd) != 0) FatalFileError(name, "append to", errno);
}
