// Loaded into a program with LD_PRELOAD by the power-cut tests: records, in
// the order they happen, the system calls that change the files of one
// directory (KORVANE_RECORD_DIR) or make them durable, with what each wrote,
// to the file KORVANE_RECORD_LOG. From the log the test rebuilds the
// directory as a power cut at any point could leave it (power_cut.h).
//
// Recorded: the directory's entries when the program starts; every entry
// made (open with O_CREAT, the mkstemp family, mkdir), renamed (rename,
// renameat, renameat2), linked, removed (unlink, unlinkat, rmdir); every
// write (write, pwrite, writev, pwritev) with its offset and bytes, every
// truncation (O_TRUNC, ftruncate, truncate); every fsync and fdatasync of a
// file or of a folder, and sync/syncfs. Files are known by their inode
// numbers, so that a file renamed after it was written is still the same.
// The calls themselves are carried out unchanged.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/faults/sync_record.h"

namespace {

// RTLD_NEXT asks for the definition that comes after this library in the search order, which is
// the C library's own. A plain lookup of the name would find the wrapper below, and it would call
// itself without end. Each wrapper keeps the result in a static, so the lookup runs once.
template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using WriteFunction = ssize_t (*)(int, const void*, size_t);

// Also the switch of the whole recorder: below 0 the wrappers only pass calls on, from 0 up they
// record. It stays -1 until StartRecording has opened the log, and for the whole run when the
// environment names no folder or no log.
int log_fd = -1;
// The recorded directory, its real path (a function's own, made before the
// recording starts whatever the order of the library's start-up).
std::string& Folder() {
  static std::string folder;
  return folder;
}
// Inode numbers are unique only within one file system, so FileOf compares this device before it
// trusts an inode. It is set before log_fd, so no record is made while it is still 0.
dev_t folder_device = 0;

// Shared by the write wrapper and Record::Send. Send has to write the log through this and not
// through write(), or each record sent would itself be looked at as a write, and with the log on
// the folder's file system would record itself endlessly.
WriteFunction RealWrite() {
  static WriteFunction real = Real<WriteFunction>("write");
  return real;
}

// One record: its kind, then the fields as sync_record.h lays them out.
struct Record {
  // The record is put together here in full before anything is sent, so that it normally reaches
  // the log in a single write and does not mix with records from other threads.
  std::string bytes;
  explicit Record(RecordKind kind) { bytes.push_back(static_cast<char>(kind)); }
  // Shifts the lowest byte out first, whatever the machine's own byte order: 300 becomes 0x2c,
  // 0x01 and six zero bytes. DecodeSyncLog puts them together the same way, so the two must change
  // together.
  Record& Number(uint64_t n) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
    return *this;
  }
  // The length goes first because the bytes may hold anything, zeros included, so no end mark
  // would do. "ab" takes 10 bytes: 8 for the number 2, then the two letters. An empty text is just
  // the number 0.
  Record& Text(const std::string& text) {
    Number(text.size());
    bytes += text;
    return *this;
  }
  // Goes on after a short write from where it stopped. When the log cannot be written it gives up
  // silently, so the recorded program carries on; a log that ends inside a record is what makes
  // DecodeSyncLog return false.
  void Send() {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = RealWrite()(log_fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
};

bool Recording() { return log_fd >= 0; }

// Empty when the path does not resolve, for instance because it does not exist. Callers take the
// empty string as "not in the folder".
std::string RealPathOf(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : "";
}

// The kernel keeps a link to the open file's path under /proc/self/fd. readlink adds no closing
// zero, so the string is made from the length it returns. Empty when the link cannot be read.
std::string PathOfDescriptor(int fd) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  ssize_t n = readlink(link, path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : "";
}

// The name inside the recorded folder of a real path; false outside it.
bool InFolder(const std::string& real, std::string* name) {
  if (real == Folder()) {
    *name = "";
    return true;
  }
  // The slash test keeps out neighbours whose names merely begin alike. With the folder /tmp/d,
  // /tmp/d/a gives "a", while /tmp/data matches the first six characters but has an "a" where the
  // slash must be.
  if (real.size() > Folder().size() && real.compare(0, Folder().size(), Folder()) == 0 &&
      real[Folder().size()] == '/') {
    *name = real.substr(Folder().size() + 1);
    return true;
  }
  return false;
}

// The name in the recorded folder of a path given to a call, the link at
// the end not followed; false when it lies elsewhere.
bool NameOf(int dirfd, const char* path, std::string* name) {
  // Only the parent is resolved, for two reasons: the last part may not exist yet, and calls such
  // as rename and unlink act on a link itself, not on its target. With the folder /tmp/d and the
  // working directory /tmp, "d/sub/a" becomes /tmp/d/sub/a, its parent resolves to /tmp/d/sub,
  // InFolder gives "sub", and the name is "sub/a". The recorded folder itself has its parent
  // outside, so it yields false.
  std::string full = path;
  if (full.empty()) return false;
  if (full[0] != '/') {
    std::string base;
    if (dirfd == AT_FDCWD) {
      char cwd[PATH_MAX];
      if (!getcwd(cwd, sizeof cwd)) return false;
      base = cwd;
    } else {
      base = PathOfDescriptor(dirfd);
    }
    full = base + "/" + full;
  }
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  const size_t slash = full.rfind('/');
  // For an entry of the root, such as "/x", the part before the slash is empty, and realpath would
  // fail on it; hence the "/".
  const std::string parent = RealPathOf(slash == 0 ? "/" : full.substr(0, slash));
  if (parent.empty()) return false;
  std::string in;
  if (!InFolder(parent, &in)) return false;
  const std::string leaf = full.substr(slash + 1);
  *name = in.empty() ? leaf : in + "/" + leaf;
  return true;
}

// The inode at a name, not following a link; 0 when there is none.
uint64_t InodeAt(const std::string& name) {
  struct stat info {};
  return lstat((Folder() + "/" + name).c_str(), &info) == 0 ? info.st_ino : 0;
}

// A regular file of the folder's file system open at fd: its inode.
bool FileOf(int fd, uint64_t* inode, bool* directory = nullptr) {
  // Only the device and the kind are checked, not where the file lies. Writes to files elsewhere
  // on the same file system are therefore logged too, under inodes that the name records need not
  // mention. Pipes, sockets and devices are refused; folders pass only when the caller gives
  // directory, as RecordSync does.
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_dev != folder_device) return false;
  if (directory) *directory = S_ISDIR(info.st_mode);
  if (!S_ISREG(info.st_mode) && !(directory && S_ISDIR(info.st_mode))) return false;
  *inode = info.st_ino;
  return true;
}

// Needs log_fd open already, since Send writes to it. Lists the folder's direct entries, in
// whatever order readdir gives them, without going down into subfolders.
void RecordEntries() {
  DIR* listing = opendir(Folder().c_str());
  if (!listing) return;
  while (struct dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    Record(RecordKind::Initial).Text(name).Number(InodeAt(name)).Send();
  }
  closedir(listing);
}

__attribute__((constructor)) void StartRecording() {
  const char* dir = getenv("KORVANE_RECORD_DIR");
  const char* log = getenv("KORVANE_RECORD_LOG");
  if (!dir || !log) return;
  // The order matters: folder and device are set first, and opening the log comes last because
  // that turns recording on. Calls made before this point, or after an early return here, are
  // carried out without a record.
  Folder() = RealPathOf(dir);
  struct stat info {};
  if (Folder().empty() || stat(Folder().c_str(), &info) != 0) return;
  folder_device = info.st_dev;
  // The C library's open is looked up directly, so that opening the log does not pass through the
  // wrapper below.
  auto real_open = Real<int (*)(const char*, int, ...)>("open");
  log_fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (log_fd >= 0) RecordEntries();
}

// What an open that may make or empty a file of the folder looks at first.
struct OpenWatch {
  bool watched = false;
  bool existed = false;
  std::string name;
  int flags = 0;
};

OpenWatch BeforeOpen(int dirfd, const char* path, int flags) {
  OpenWatch watch;
  watch.flags = flags;
  // The flags are tested before the name, so an ordinary open for reading costs no path lookups.
  watch.watched = Recording() && (flags & (O_CREAT | O_TRUNC)) && NameOf(dirfd, path, &watch.name);
  watch.existed = watch.watched && InodeAt(watch.name) != 0;
  return watch;
}

void AfterOpen(int fd, const OpenWatch& watch) {
  uint64_t inode = 0;
  if (!watch.watched || fd < 0 || !FileOf(fd, &inode)) return;
  // A new file gets a Create even if O_TRUNC was given, as it starts empty anyway. An existing
  // file gets a Truncate to 0 with O_TRUNC, and no record when only O_CREAT was given, since
  // nothing changed.
  if (!watch.existed) {
    Record(RecordKind::Create).Text(watch.name).Number(inode).Send();
  } else if (watch.flags & O_TRUNC) {
    Record(RecordKind::Truncate).Number(inode).Number(0).Send();
  }
}

// Has to run after the real call, which replaces the X's of the pattern with the name chosen. No
// look beforehand is needed: the mkstemp family never opens an existing file.
void AfterTemporary(int fd, const char* path) {
  std::string name;
  uint64_t inode = 0;
  if (fd >= 0 && Recording() && NameOf(AT_FDCWD, path, &name) && FileOf(fd, &inode)) {
    Record(RecordKind::Create).Text(name).Number(inode).Send();
  }
}

// Where a write at fd lands: its offset, for an appending descriptor the
// end of the file.
off_t OffsetOf(int fd) {
  if (fcntl(fd, F_GETFL) & O_APPEND) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? info.st_size : 0;
  }
  return lseek(fd, 0, SEEK_CUR);
}

// Takes the count the call returned, not the size asked for: if 60 of 100 bytes were written, the
// record holds those 60. Failed and empty writes leave no record.
void RecordWrite(int fd, off_t offset, const char* data, ssize_t written) {
  uint64_t inode = 0;
  if (written <= 0 || !Recording() || !FileOf(fd, &inode)) return;
  Record(RecordKind::Write)
      .Number(inode)
      .Number(static_cast<uint64_t>(offset))
      .Text(std::string(data, static_cast<size_t>(written)))
      .Send();
}

// Joins all the parts, even if fewer bytes were written; RecordWrite cuts the result to the count
// returned. Parts of 3 and 5 bytes with 4 written leave the first 4 of the 8 joined.
std::string Gathered(const struct iovec* parts, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all.append(static_cast<const char*>(parts[i].iov_base), parts[i].iov_len);
  return all;
}

void RecordSync(int fd) {
  uint64_t inode = 0;
  bool directory = false;
  if (!Recording() || !FileOf(fd, &inode, &directory)) return;
  if (!directory) {
    Record(RecordKind::Sync).Number(inode).Send();
    return;
  }
  std::string name;
  // A folder is logged by name, not by inode, so its path is fetched from the descriptor. A folder
  // outside the recorded one gets no record, even on the same file system.
  if (InFolder(RealPathOf(PathOfDescriptor(fd)), &name)) Record(RecordKind::FolderSync).Text(name).Send();
}

void RecordTruncate(int fd, off_t length) {
  uint64_t inode = 0;
  if (Recording() && FileOf(fd, &inode)) {
    Record(RecordKind::Truncate).Number(inode).Number(static_cast<uint64_t>(length)).Send();
  }
}

// A rename or a link: the names, and the inode at `from` before the call.
struct MoveWatch {
  bool watched = false;
  std::string from, to;
  uint64_t inode = 0;
};

MoveWatch BeforeMove(int from_dir, const char* from, int to_dir, const char* to) {
  MoveWatch watch;
  // Both names must lie in the folder, or the move is not watched. The inode is read now because
  // after a rename nothing is left at the old name.
  watch.watched = Recording() && NameOf(from_dir, from, &watch.from) && NameOf(to_dir, to, &watch.to);
  if (watch.watched) watch.inode = InodeAt(watch.from);
  return watch;
}

void AfterMove(RecordKind kind, const MoveWatch& watch) {
  // 0 is InodeAt's sign for no entry, so such a move is not logged.
  if (watch.watched && watch.inode != 0) {
    Record(kind).Text(watch.from).Text(watch.to).Number(watch.inode).Send();
  }
}

struct RemovalWatch {
  bool watched = false;
  std::string name;
  uint64_t inode = 0;
};

// The inode has to be read while the name still exists. A file with several links lives on under
// the others, and the inode in the record ties them together.
RemovalWatch BeforeRemoval(int dirfd, const char* path) {
  RemovalWatch watch;
  watch.watched = Recording() && NameOf(dirfd, path, &watch.name);
  if (watch.watched) watch.inode = InodeAt(watch.name);
  return watch;
}

void AfterRemoval(const RemovalWatch& watch, bool folder_removed) {
  if (!watch.watched) return;
  if (folder_removed) {
    Record(RecordKind::RemoveFolder).Text(watch.name).Send();
  } else {
    Record(RecordKind::Unlink).Text(watch.name).Number(watch.inode).Send();
  }
}

// errno as the real call left it, whatever the recording did.
struct KeepErrno {
  int saved = 0;
  void Take() { saved = errno; }
  ~KeepErrno() { errno = saved; }
};

mode_t ModeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  static auto real = Real<int (*)(const char*, int, ...)>("open");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  const OpenWatch watch = BeforeOpen(AT_FDCWD, path, flags);
  KeepErrno keep;
  int fd = real(path, flags, mode);
  keep.Take();
  AfterOpen(fd, watch);
  return fd;
}

int open64(const char* path, int flags, ...) {
  static auto real = Real<int (*)(const char*, int, ...)>("open64");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  const OpenWatch watch = BeforeOpen(AT_FDCWD, path, flags);
  KeepErrno keep;
  int fd = real(path, flags, mode);
  keep.Take();
  AfterOpen(fd, watch);
  return fd;
}

int openat(int dir, const char* path, int flags, ...) {
  static auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  const OpenWatch watch = BeforeOpen(dir, path, flags);
  KeepErrno keep;
  int fd = real(dir, path, flags, mode);
  keep.Take();
  AfterOpen(fd, watch);
  return fd;
}

int creat(const char* path, mode_t mode) {
  static auto real = Real<int (*)(const char*, mode_t)>("creat");
  const OpenWatch watch = BeforeOpen(AT_FDCWD, path, O_CREAT | O_TRUNC);
  KeepErrno keep;
  int fd = real(path, mode);
  keep.Take();
  AfterOpen(fd, watch);
  return fd;
}

// The C library opens a temporary file without passing through open().
int mkstemp(char* pattern) {
  static auto real = Real<int (*)(char*)>("mkstemp");
  KeepErrno keep;
  int fd = real(pattern);
  keep.Take();
  AfterTemporary(fd, pattern);
  return fd;
}

int mkostemp(char* pattern, int flags) {
  static auto real = Real<int (*)(char*, int)>("mkostemp");
  KeepErrno keep;
  int fd = real(pattern, flags);
  keep.Take();
  AfterTemporary(fd, pattern);
  return fd;
}

ssize_t write(int fd, const void* data, size_t size) {
  if (!Recording()) return RealWrite()(fd, data, size);
  // Asked before the real write, for the reason given at OffsetOf.
  const off_t offset = OffsetOf(fd);
  KeepErrno keep;
  ssize_t n = RealWrite()(fd, data, size);
  keep.Take();
  RecordWrite(fd, offset, static_cast<const char*>(data), n);
  return n;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  KeepErrno keep;
  ssize_t n = real(fd, data, size, offset);
  keep.Take();
  RecordWrite(fd, offset, static_cast<const char*>(data), n);
  return n;
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  KeepErrno keep;
  ssize_t n = real(fd, data, size, offset);
  keep.Take();
  RecordWrite(fd, offset, static_cast<const char*>(data), n);
  return n;
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  static auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
  const off_t offset = Recording() ? OffsetOf(fd) : 0;
  KeepErrno keep;
  ssize_t n = real(fd, parts, count);
  keep.Take();
  // The joined string is a temporary, but it lives until RecordWrite has returned, so the pointer
  // from data() holds.
  if (Recording()) RecordWrite(fd, offset, Gathered(parts, count).data(), n);
  return n;
}

ssize_t pwritev(int fd, const struct iovec* parts, int count, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
  KeepErrno keep;
  ssize_t n = real(fd, parts, count, offset);
  keep.Take();
  if (Recording()) RecordWrite(fd, offset, Gathered(parts, count).data(), n);
  return n;
}

int ftruncate(int fd, off_t length) {
  static auto real = Real<int (*)(int, off_t)>("ftruncate");
  KeepErrno keep;
  int result = real(fd, length);
  keep.Take();
  if (result == 0) RecordTruncate(fd, length);
  return result;
}

int ftruncate64(int fd, off_t length) {
  static auto real = Real<int (*)(int, off_t)>("ftruncate64");
  KeepErrno keep;
  int result = real(fd, length);
  keep.Take();
  if (result == 0) RecordTruncate(fd, length);
  return result;
}

int truncate(const char* path, off_t length) {
  static auto real = Real<int (*)(const char*, off_t)>("truncate");
  KeepErrno keep;
  int result = real(path, length);
  keep.Take();
  std::string name;
  if (result == 0 && Recording() && NameOf(AT_FDCWD, path, &name)) {
    struct stat info {};
    // stat, not InodeAt, because truncate follows a link at the end of the path: the inode wanted
    // is that of the file that was cut.
    if (stat((Folder() + "/" + name).c_str(), &info) == 0) {
      Record(RecordKind::Truncate).Number(info.st_ino).Number(static_cast<uint64_t>(length)).Send();
    }
  }
  return result;
}

int fsync(int fd) {
  static auto real = Real<int (*)(int)>("fsync");
  KeepErrno keep;
  int result = real(fd);
  keep.Take();
  // Logged only on success and only after the call has returned: the record says the data is
  // durable, which is not so before then.
  if (result == 0) RecordSync(fd);
  return result;
}

int fdatasync(int fd) {
  static auto real = Real<int (*)(int)>("fdatasync");
  KeepErrno keep;
  int result = real(fd);
  keep.Take();
  if (result == 0) RecordSync(fd);
  return result;
}

void sync() {
  static auto real = Real<void (*)()>("sync");
  real();
  if (Recording()) Record(RecordKind::SyncAll).Send();
}

int syncfs(int fd) {
  static auto real = Real<int (*)(int)>("syncfs");
  KeepErrno keep;
  int result = real(fd);
  keep.Take();
  if (result == 0 && Recording()) Record(RecordKind::SyncAll).Send();
  return result;
}

int rename(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  const MoveWatch watch = BeforeMove(AT_FDCWD, from, AT_FDCWD, to);
  KeepErrno keep;
  int result = real(from, to);
  keep.Take();
  if (result == 0) AfterMove(RecordKind::Rename, watch);
  return result;
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  const MoveWatch watch = BeforeMove(from_dir, from, to_dir, to);
  KeepErrno keep;
  int result = real(from_dir, from, to_dir, to);
  keep.Take();
  if (result == 0) AfterMove(RecordKind::Rename, watch);
  return result;
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
  static auto real = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  const MoveWatch watch = BeforeMove(from_dir, from, to_dir, to);
  KeepErrno keep;
  int result = real(from_dir, from, to_dir, to, flags);
  keep.Take();
  if (result == 0) AfterMove(RecordKind::Rename, watch);
  return result;
}

int link(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("link");
  // On Linux link() does not follow a link at from, so the inode BeforeMove reads without
  // following is the one that gains the second name.
  const MoveWatch watch = BeforeMove(AT_FDCWD, from, AT_FDCWD, to);
  KeepErrno keep;
  int result = real(from, to);
  keep.Take();
  if (result == 0) AfterMove(RecordKind::Link, watch);
  return result;
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  static auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  const MoveWatch watch = BeforeMove(from_dir, from, to_dir, to);
  KeepErrno keep;
  int result = real(from_dir, from, to_dir, to, flags);
  keep.Take();
  if (result == 0) AfterMove(RecordKind::Link, watch);
  return result;
}

int unlink(const char* path) {
  static auto real = Real<int (*)(const char*)>("unlink");
  const RemovalWatch watch = BeforeRemoval(AT_FDCWD, path);
  KeepErrno keep;
  int result = real(path);
  keep.Take();
  if (result == 0) AfterRemoval(watch, false);
  return result;
}

int unlinkat(int dir, const char* path, int flags) {
  static auto real = Real<int (*)(int, const char*, int)>("unlinkat");
  const RemovalWatch watch = BeforeRemoval(dir, path);
  KeepErrno keep;
  int result = real(dir, path, flags);
  keep.Take();
  // With AT_REMOVEDIR unlinkat acts as rmdir, so the flag decides between a RemoveFolder and an
  // Unlink record.
  if (result == 0) AfterRemoval(watch, (flags & AT_REMOVEDIR) != 0);
  return result;
}

int rmdir(const char* path) {
  static auto real = Real<int (*)(const char*)>("rmdir");
  const RemovalWatch watch = BeforeRemoval(AT_FDCWD, path);
  KeepErrno keep;
  int result = real(path);
  keep.Take();
  if (result == 0) AfterRemoval(watch, true);
  return result;
}

int mkdir(const char* path, mode_t mode) {
  static auto real = Real<int (*)(const char*, mode_t)>("mkdir");
  std::string name;
  const bool watched = Recording() && NameOf(AT_FDCWD, path, &name);
  KeepErrno keep;
  int result = real(path, mode);
  keep.Take();
  if (result == 0 && watched) Record(RecordKind::MakeFolder).Text(name).Send();
  return result;
}

}  // extern "C"
