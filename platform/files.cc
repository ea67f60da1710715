/*
 * Carries out file operations by name, choosing at each call between the disk and the open change.
 * Most reads ask Staged first and go to the disk only when it gives nullptr; most writes go to the
 * Stage functions while a change is open and act at once otherwise. ReadSysopFile, ReadFileStart,
 * StampOf and TryWriteWholeFile bypass the change and deal with the live file. A whole file
 * written outside a change goes to a temporary, then a rename, then a sync of its folder. The
 * cleanup remembers one unfinished temporary, so it covers one such writer at a time.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_change.h"
#include "platform/program_exit.h"

namespace {

// The open change's version of the file, or nullptr when the disk has it.
const StagedFile* Staged(const std::string& name) {
  // The path is worked out only while a change is open; outside one the lookup ends at the first
  // test.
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
    // A FIFO passes this test, so it counts as existing.
    bool directory = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    close(fd);
    return !directory;
  }
  // errno is still that of the failed open, so no call may come in between. Other errors, such as
  // ENOENT or EACCES, mean the file does not exist for the caller.
  return errno == EBUSY || errno == ETXTBSY || errno == EAGAIN;
}

int64_t FileSize(const std::string& name) {
  const StagedFile* staged = Staged(name);
  // A file the change removes is still on the disk, so its absence is reported here with the error
  // a missing file would give.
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

FileReader OpenFileReader(const std::string& name) {
  std::string path = ResolveFileName(name);
  if (const StagedFile* staged = Staged(name)) {
    if (!staged->present) FatalFileError(name, "open", ENOENT);
    // Patches have no file of their own to open, so the contents are built in memory; fd -1 tells
    // ReadFromFile to take them from there.
    if (staged->patched) return FileReader{name, -1, StagedContents(WritePath(name), *staged, name), 0};
    path = staged->temporary;
  }
  FileReader reader{name, open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW), {}, 0};
  if (reader.fd < 0) FatalFileError(name, "open", errno);
  return reader;
}

size_t ReadFromFile(FileReader& reader, uint8_t* buffer, size_t size) {
  if (reader.fd < 0) {
    // With 10 bytes held and 8 already taken, a request for 4 yields 2, and the next one yields 0,
    // the same end a descriptor shows.
    const size_t taken = std::min(size, reader.staged.size() - reader.staged_next);
    std::copy_n(reader.staged.begin() + static_cast<std::ptrdiff_t>(reader.staged_next), taken, buffer);
    reader.staged_next += taken;
    return taken;
  }
  size_t done = 0;
  // One read may return less than was asked before the end of the file, so only a return of 0 ends
  // the loop early.
  while (done < size) {
    ssize_t n = read(reader.fd, buffer + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FatalFileError(reader.name, "read", errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void CloseFileReader(FileReader& reader) {
  // A reader from memory has no descriptor to close, and the -1 set below makes a second call
  // harmless.
  if (reader.fd >= 0) close(reader.fd);
  reader.fd = -1;
}

namespace {

// The temporary of a writer outside a change, removed when the program ends
// before the writer finished.
std::string unfinished_temporary;

void RemoveUnfinishedTemporary() {
  if (!unfinished_temporary.empty()) unlink(unfinished_temporary.c_str());
  unfinished_temporary.clear();
}

}  // namespace

FileWriter CreateFileWriter(const std::string& name) {
  // Whether the writer belongs to a change is settled here and kept in `staged`. A writer begun
  // inside a change must be finished before the commit, which syncs the temporary as it then
  // stands.
  FileWriter writer{name, WritePath(name), "", FileChangeOpen(), -1};
  if (writer.staged) {
    writer.temporary = StageEmptyTemporary(writer.path, name);
  } else {
    // Registered once per program, however many writers are created.
    static bool cleanup_registered = false;
    if (!cleanup_registered) {
      RegisterCleanup(RemoveUnfinishedTemporary);
      cleanup_registered = true;
    }
    FileFailure failure = WriteTemporary(writer.path, {}, &writer.temporary, false);
    if (failure.errno_value != 0) FatalFileError(name, failure.operation, failure.errno_value);
    unfinished_temporary = writer.temporary;
  }
  writer.fd = open(writer.temporary.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (writer.fd < 0) FatalFileError(name, "create", errno);
  return writer;
}

void WriteToFile(FileWriter& writer, const uint8_t* data, size_t size) {
  size_t done = 0;
  // A write may take only part: of 100 bytes, if 60 go out, the next pass sends the 40 from data +
  // 60.
  while (done < size) {
    ssize_t n = write(writer.fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FatalFileError(writer.name, "write", errno);
    }
    done += static_cast<size_t>(n);
  }
}

// On disk before the rename, as WriteTemporary makes sure; a change syncs its
// temporaries at the commit.
void FinishFileWriter(FileWriter& writer) {
  // The first error is the one kept: close runs even when the sync failed, but its errno counts
  // only if there was none before.
  int err = !writer.staged && fdatasync(writer.fd) != 0 ? errno : 0;
  if (close(writer.fd) != 0 && err == 0) err = errno;
  writer.fd = -1;
  if (err != 0) FatalFileError(writer.name, "write", err);
  if (writer.staged) return;
  if (rename(writer.temporary.c_str(), writer.path.c_str()) != 0) FatalFileError(writer.name, "replace", errno);
  // Cleared only after the rename, so that a failed rename still leaves the cleanup a temporary to
  // remove.
  unfinished_temporary.clear();
  if (int sync_err = SyncDirectoryOf(writer.path)) FatalFileError(writer.name, "sync the folder of", sync_err);
}

Bytes ReadSysopFile(const std::string& name) { return ReadFollowing(ResolveFileName(name), name); }

FileStart ReadFileStart(const std::string& name, size_t limit, Bytes* contents) {
  contents->clear();
  int fd = open(ResolveFileName(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileStart::Missing : FileStart::NotAFile;
  struct stat info {};
  // The descriptor is examined, not the name, so the file checked is the very one read below.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return FileStart::NotAFile;
  }
  // Sized by what the file holds (one byte more, to see its end), not by the
  // limit: every start-up reads one, and zeroing the limit's worth cost more
  // than the rest of the read.
  const size_t held = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  // For a file of 100 bytes and a larger limit this gives 101: the first read can take all 100,
  // and the second has one byte of room in which to meet the end.
  contents->resize(std::min(limit, held + 1));
  size_t done = 0;
  while (done < limit) {
    // Reached when the file holds more than fstat said. With 101 bytes read the buffer grows to
    // 4298, or to the limit if that is less.
    if (done == contents->size()) contents->resize(std::min(limit, 2 * done + 4096));
    ssize_t n = read(fd, contents->data() + done, contents->size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may change errno.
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
    // FileExists sees the change too, so a file created earlier in it can be appended to, and one
    // it removed cannot.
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
  // Any failure of stat gives the default stamp, so two stamps of a missing file compare equal.
  if (stat(ResolveFileName(name).c_str(), &info) != 0) return {};
  return {true,
          static_cast<uint64_t>(info.st_dev),
          static_cast<uint64_t>(info.st_ino),
          static_cast<int64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}
