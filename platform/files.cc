#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_change.h"
#include "platform/program_exit.h"

namespace {

// The open change's version of the file, or nullptr when the disk has it.
const StagedFile* Staged(const std::string& name) {
  return FileChangeOpen() ? StagedVersion(WritePath(name, true)) : nullptr;
}

}  // namespace

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  if (const StagedFile* staged = Staged(name)) return staged->present;
  // A FIFO is not waited for here.
  int fd = open(ResolveFileName(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    // A directory opens here but is no file to read, as on DOS.
    struct stat info {};
    bool directory = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    close(fd);
    return !directory;
  }
  return errno == EBUSY || errno == ETXTBSY || errno == EAGAIN;
}

int64_t FileSize(const std::string& name) {
  const StagedFile* staged = Staged(name);
  if (staged && !staged->present) FatalFileError(name, "examine", ENOENT);
  if (staged) return StagedSize(*staged, name);
  std::string path = ResolveFileName(name);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) FatalFileError(name, "examine", errno);
  return static_cast<int64_t>(info.st_size);
}

Bytes ReadWholeFile(const std::string& name) {
  if (const StagedFile* staged = Staged(name)) {
    if (!staged->present) FatalFileError(name, "open", ENOENT);
    return StagedContents(WritePath(name), *staged, name);
  }
  return ReadWholePath(ResolveFileName(name), name);
}

Bytes ReadSysopFile(const std::string& name) { return ReadFollowing(ResolveFileName(name), name); }

FileStart ReadFileStart(const std::string& name, size_t limit, Bytes* contents) {
  contents->clear();
  int fd = open(ResolveFileName(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileStart::Missing : FileStart::NotAFile;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return FileStart::NotAFile;
  }
  contents->resize(limit);
  size_t done = 0;
  while (done < limit) {
    ssize_t n = read(fd, contents->data() + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd);
      FatalFileError(name, "read", err);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  contents->resize(done);
  return FileStart::Read;
}

void WriteWholeFile(const std::string& name, const Bytes& contents) {
  if (FileChangeOpen()) {
    StageWrite(WritePath(name), contents, name);
    return;
  }
  FileFailure failure = TryWriteWholeFile(name, contents);
  if (failure.errno_value != 0) FatalFileError(name, failure.operation, failure.errno_value);
}

// Written directly, whether a change is open or not: the files the user
// names (a map) are no part of the game.
FileFailure TryWriteWholeFile(const std::string& name, const Bytes& contents) {
  std::string path = WritePath(name);
  std::string temporary;
  if (FileFailure failure = WriteTemporary(path, contents, &temporary); failure.errno_value != 0) {
    return failure;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    int err = errno;
    unlink(temporary.c_str());
    return {"replace", err};
  }
  if (int err = SyncDirectoryOf(path)) return {"sync the folder of", err};
  return {};
}

void AppendToFile(const std::string& name, const Bytes& contents) {
  if (FileChangeOpen()) {
    if (!FileExists(name)) FatalFileError(name, "open", ENOENT);
    StageAppend(WritePath(name), contents, name);
    return;
  }
  AppendToPath(ResolveFileName(name), contents, name);
}

void RenameFile(const std::string& from, const std::string& to) {
  if (FileChangeOpen()) {
    if (!FileExists(from)) FatalFileError(from, "rename to \"" + to + "\"", ENOENT);
    StageRename(WritePath(from), WritePath(to), from);
    return;
  }
  if (rename(ResolveFileName(from).c_str(), ResolveFileName(to).c_str()) != 0) {
    FatalFileError(from, "rename to \"" + to + "\"", errno);
  }
}

void RemoveFileIfPresent(const std::string& name) {
  if (FileChangeOpen()) {
    StageRemoval(WritePath(name, true));
    return;
  }
  if (unlink(ResolveFileName(name).c_str()) != 0 && errno != ENOENT) {
    FatalFileError(name, "remove", errno);
  }
}

FileStamp StampOf(const std::string& name) {
  struct stat info {};
  if (stat(ResolveFileName(name).c_str(), &info) != 0) return {};
  return {true,
          static_cast<uint64_t>(info.st_dev),
          static_cast<uint64_t>(info.st_ino),
          static_cast<int64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}
