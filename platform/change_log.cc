#include "platform/change_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/change_targets.h"
#include "platform/program_exit.h"

namespace {

constexpr char kHeadingMagic[8] = {'K', 'V', 'L', 'O', 'G', 0, 0, 1};
constexpr int64_t kHeadingSize = 16;  // the magic, then where the entries written in place end
constexpr uint32_t kEntryMagic = 0x454c564b;  // "KVLE"
constexpr int64_t kEntryHeadSize = 16;        // magic, body length, checksum of the body

bool wrote_to_log = false;

// A log longer than this is checkpointed after the commit that made it so:
// a program taking the game replays the whole log, so it stays short.
constexpr int64_t kCheckpointBytes = 64 * 1024;

void PutU16(Bytes& bytes, uint16_t v) {
  bytes.push_back(static_cast<uint8_t>(v));
  bytes.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& bytes, uint32_t v) {
  for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
void PutU64(Bytes& bytes, uint64_t v) {
  for (int k = 0; k < 8; ++k) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
uint64_t GetU(const uint8_t* p, int width) {
  uint64_t v = 0;
  for (int k = width - 1; k >= 0; --k) v = v << 8 | p[k];
  return v;
}

uint64_t Checksum(const uint8_t* data, size_t size) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (size_t k = 0; k < size; ++k) hash = (hash ^ data[k]) * 1099511628211ull;
  return hash;
}

// Reads a body; false when it is not whole.
bool DecodeBody(const uint8_t* p, size_t size, std::vector<LoggedFile>* files) {
  size_t at = 0;
  auto take = [&](size_t n) {
    if (size - at < n) return static_cast<const uint8_t*>(nullptr);
    const uint8_t* here = p + at;
    at += n;
    return here;
  };
  const uint8_t* count = take(2);
  if (!count) return false;
  for (uint64_t f = GetU(count, 2); f > 0; --f) {
    LoggedFile file;
    const uint8_t* length = take(2);
    if (!length) return false;
    const size_t path_size = GetU(length, 2);
    const uint8_t* path = take(path_size);
    const uint8_t* keep = take(8);
    const uint8_t* patches = take(4);
    if (!path || !keep || !patches) return false;
    file.path.assign(reinterpret_cast<const char*>(path), path_size);
    file.keep = static_cast<int64_t>(GetU(keep, 8));
    for (uint64_t n = GetU(patches, 4); n > 0; --n) {
      const uint8_t* offset = take(8);
      const uint8_t* bytes = take(4);
      if (!offset || !bytes) return false;
      const size_t patch_size = GetU(bytes, 4);
      const uint8_t* data = take(patch_size);
      if (!data) return false;
      file.patches.push_back({static_cast<int64_t>(GetU(offset, 8)), Bytes(data, data + patch_size)});
    }
    files->push_back(std::move(file));
  }
  return at == size;
}

// The entry that starts at `at` of the log's bytes, and its length; 0 when
// none is whole there.
int64_t DecodeEntry(const Bytes& log, int64_t at, std::vector<LoggedFile>* files) {
  if (static_cast<int64_t>(log.size()) - at < kEntryHeadSize) return 0;
  const uint8_t* head = log.data() + at;
  if (GetU(head, 4) != kEntryMagic) return 0;
  const int64_t body = static_cast<int64_t>(GetU(head + 4, 4));
  if (static_cast<int64_t>(log.size()) - at - kEntryHeadSize < body) return 0;
  const uint8_t* data = head + kEntryHeadSize;
  if (Checksum(data, static_cast<size_t>(body)) != GetU(head + 8, 8)) return 0;
  files->clear();
  if (!DecodeBody(data, static_cast<size_t>(body), files)) return 0;
  return kEntryHeadSize + body;
}

void WriteAt(int fd, const uint8_t* data, size_t size, int64_t offset, const std::string& path) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      FatalFileError(path, "write", err);
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
}

// One file's part of an entry, written in place; never through a symbolic
// link that took the file's place.
void ApplyFile(const LoggedFile& file) {
  const int fd = open(file.path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) FatalFileError(file.path, "open", errno);
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int err = errno;
    close(fd);
    FatalFileError(file.path, "examine", err);
  }
  if (info.st_size > file.keep && ftruncate(fd, file.keep) != 0) {
    const int err = errno;
    close(fd);
    FatalFileError(file.path, "cut", err);
  }
  for (const FilePatch& patch : file.patches) {
    WriteAt(fd, patch.bytes.data(), patch.bytes.size(), patch.offset, file.path);
  }
  if (close(fd) != 0) FatalFileError(file.path, "write", errno);
}

// Bytes of the log from `from` to `to`, and where they start.
struct LogBytes {
  int64_t base = 0;
  Bytes bytes;
};

LogBytes ReadRange(int fd, int64_t from, int64_t to, const std::string& path) {
  LogBytes log{from, Bytes(static_cast<size_t>(std::max<int64_t>(0, to - from)))};
  size_t done = 0;
  while (done < log.bytes.size()) {
    const ssize_t n = pread(fd, log.bytes.data() + done, log.bytes.size() - done,
                            static_cast<off_t>(from + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FatalFileError(path, "read", errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  log.bytes.resize(done);
  return log;
}

// The log's size, whether its heading is whole, and how far its entries
// were written in place.
struct LogState {
  int64_t size = 0;
  bool valid = false;
  int64_t written_to = kHeadingSize;
};

LogState ReadState(int fd, const std::string& path) {
  struct stat info {};
  if (fstat(fd, &info) != 0) FatalFileError(path, "examine", errno);
  LogState state;
  state.size = static_cast<int64_t>(info.st_size);
  const LogBytes heading = ReadRange(fd, 0, std::min<int64_t>(state.size, kHeadingSize), path);
  state.valid = static_cast<int64_t>(heading.bytes.size()) == kHeadingSize &&
                std::memcmp(heading.bytes.data(), kHeadingMagic, sizeof kHeadingMagic) == 0;
  if (state.valid) {
    state.written_to = std::clamp<int64_t>(static_cast<int64_t>(GetU(heading.bytes.data() + 8, 8)),
                                           kHeadingSize, state.size);
  }
  return state;
}

void WriteHeading(int fd, int64_t written_to, const std::string& path) {
  uint8_t heading[kHeadingSize];
  std::memcpy(heading, kHeadingMagic, sizeof kHeadingMagic);
  for (int k = 0; k < 8; ++k) heading[8 + k] = static_cast<uint8_t>(static_cast<uint64_t>(written_to) >> (8 * k));
  WriteAt(fd, heading, sizeof heading, 0, path);
}

void Close(int fd, const std::string& path) {
  if (close(fd) != 0) FatalFileError(path, "write", errno);
}

// Why an entry names a file the log may not write; empty when none does.
std::string RefusedEntry(const std::vector<LoggedFile>& files) {
  for (const LoggedFile& file : files) {
    if (std::string refused = RefusedChangeTarget(file.path, true); !refused.empty()) return refused;
  }
  return "";
}

// Where a replay got to: the log's end, or why the log is refused (then
// nothing of it was written).
struct Replayed {
  int64_t end = kHeadingSize;
  std::string refused;
};

// Writes in place the entries from `from` to the end of the log and records
// how far that got; a torn tail is cut off (it was never committed). Every
// entry is checked before any is written: a log naming a file that is not
// the game's is refused whole.
Replayed Replay(int fd, const LogState& state, int64_t from, const std::string& path) {
  const LogBytes log = ReadRange(fd, from, state.size, path);
  int64_t at = from;
  std::vector<std::vector<LoggedFile>> entries;
  std::vector<LoggedFile> files;
  while (at < state.size) {
    const int64_t length = DecodeEntry(log.bytes, at - log.base, &files);
    if (length == 0) break;
    if (std::string refused = RefusedEntry(files); !refused.empty()) return {at, refused};
    entries.push_back(std::move(files));
    at += length;
  }
  if (at < state.size && ftruncate(fd, at) != 0) FatalFileError(path, "cut", errno);
  for (const std::vector<LoggedFile>& entry : entries) {
    for (const LoggedFile& file : entry) ApplyFile(file);
  }
  if (at != state.written_to) WriteHeading(fd, at, path);
  return {at, ""};
}

// Closes a refused log and puts it aside.
void Refuse(int fd, const std::string& log, const std::string& why) {
  Close(fd, log);
  SetAsideRefused(log, why);
}

// The log opened for reading and writing; -1 when there is none.
int OpenLog(const std::string& log, bool create) {
  const int fd = open(log.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
  if (fd < 0 && !(errno == ENOENT && !create)) FatalFileError(log, "open", errno);
  return fd;
}

}  // namespace

Bytes EncodeLogEntry(const std::vector<LoggedFile>& files) {
  Bytes body;
  PutU16(body, static_cast<uint16_t>(files.size()));
  for (const LoggedFile& file : files) {
    PutU16(body, static_cast<uint16_t>(file.path.size()));
    body.insert(body.end(), file.path.begin(), file.path.end());
    PutU64(body, static_cast<uint64_t>(file.keep));
    PutU32(body, static_cast<uint32_t>(file.patches.size()));
    for (const FilePatch& patch : file.patches) {
      PutU64(body, static_cast<uint64_t>(patch.offset));
      PutU32(body, static_cast<uint32_t>(patch.bytes.size()));
      body.insert(body.end(), patch.bytes.begin(), patch.bytes.end());
    }
  }
  Bytes entry;
  PutU32(entry, kEntryMagic);
  PutU32(entry, static_cast<uint32_t>(body.size()));
  PutU64(entry, Checksum(body.data(), body.size()));
  entry.insert(entry.end(), body.begin(), body.end());
  return entry;
}

void CommitToLog(const std::string& log, const std::vector<LoggedFile>& files) {
  const int fd = OpenLog(log, true);
  const LogState state = ReadState(fd, log);
  const bool created = !state.valid;
  int64_t end = kHeadingSize;
  if (created) {
    // A new log (or one whose heading a kill cut short: it held no entry).
    if (ftruncate(fd, 0) != 0) FatalFileError(log, "cut", errno);
    WriteHeading(fd, kHeadingSize, log);
  } else {
    const Replayed replayed = Replay(fd, state, state.written_to, log);
    if (!replayed.refused.empty()) {
      // Nothing of it is kept: this change starts a log of its own.
      Refuse(fd, log, replayed.refused);
      CommitToLog(log, files);
      return;
    }
    end = replayed.end;
  }
  for (const LoggedFile& file : files) NoteOwnChangeTarget(file.path);
  const Bytes entry = EncodeLogEntry(files);
  WriteAt(fd, entry.data(), entry.size(), end, log);
  if (fdatasync(fd) != 0) {
    const int err = errno;
    close(fd);
    FatalFileError(log, "sync", err);
  }
  // Committed. A new log's name is made durable before any byte is written
  // in place: without it a power cut could keep half the writes and lose the
  // entry that completes them.
  if (created) {
    if (int err = SyncDirectoryOf(log)) FatalFileError(log, "sync the folder of", err);
  }
  wrote_to_log = true;
  for (const LoggedFile& file : files) ApplyFile(file);
  const int64_t written_to = end + static_cast<int64_t>(entry.size());
  WriteHeading(fd, written_to, log);
  Close(fd, log);
  if (written_to > kCheckpointBytes) CheckpointLog(log);
}

void ReplayLog(const std::string& log, bool from_start) {
  const int fd = OpenLog(log, false);
  if (fd < 0) return;
  const LogState state = ReadState(fd, log);
  if (state.valid) {
    const Replayed replayed = Replay(fd, state, from_start ? kHeadingSize : state.written_to, log);
    if (!replayed.refused.empty()) return Refuse(fd, log, replayed.refused);
  } else if (state.size > 0 && ftruncate(fd, 0) != 0) {
    FatalFileError(log, "cut", errno);
  }
  Close(fd, log);
}

void CheckpointLog(const std::string& log) {
  const int fd = OpenLog(log, false);
  if (fd < 0) return;
  const LogState state = ReadState(fd, log);
  std::set<std::string> paths;
  if (state.valid) {
    Replayed replayed = Replay(fd, state, state.written_to, log);
    const LogBytes entries = ReadRange(fd, kHeadingSize, replayed.end, log);
    std::vector<LoggedFile> files;
    for (int64_t at = kHeadingSize; replayed.refused.empty() && at < replayed.end;) {
      const int64_t length = DecodeEntry(entries.bytes, at - entries.base, &files);
      if (length == 0) break;
      replayed.refused = RefusedEntry(files);
      for (const LoggedFile& file : files) paths.insert(file.path);
      at += length;
    }
    if (!replayed.refused.empty()) {
      Refuse(fd, log, replayed.refused);
      wrote_to_log = false;
      return;
    }
  }
  for (const std::string& path : paths) {
    if (int err = SyncFile(path); err != 0 && err != ENOENT) FatalFileError(path, "sync", err);
  }
  // Empty for good before it goes: a log that came back after a power cut
  // must hold nothing to write over newer files.
  if (ftruncate(fd, 0) != 0) FatalFileError(log, "cut", errno);
  if (fdatasync(fd) != 0) FatalFileError(log, "sync", errno);
  Close(fd, log);
  if (unlink(log.c_str()) != 0 && errno != ENOENT) FatalFileError(log, "remove", errno);
  wrote_to_log = false;
}

bool WroteToLog() { return wrote_to_log; }
