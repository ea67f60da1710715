// The log the sync recorder (sync_recorder.cc) writes: one record after
// another, each a kind byte and its fields; numbers are 8 bytes, least
// significant first; texts (names, written bytes) a number giving their
// length, then their bytes. Names are relative to the recorded folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class RecordKind : uint8_t {
  Initial = 1,   // name, inode: an entry of the folder when the program started
  Create,        // name, inode: a new file made under the name
  Write,         // inode, offset, bytes
  Truncate,      // inode, length
  Rename,        // from, to, inode
  Link,          // from, to, inode
  Unlink,        // name, inode
  MakeFolder,    // name
  RemoveFolder,  // name
  Sync,          // inode: fsync or fdatasync of a file
  FolderSync,    // name of the folder ("" for the recorded one): fsync of it
  SyncAll,       // sync or syncfs: everything
};

struct SyncRecord {
  RecordKind kind = RecordKind::Initial;
  std::string name, to;  // name (from), and to for a rename or link
  uint64_t inode = 0;
  uint64_t offset = 0;   // a write's offset, a truncation's length
  std::string bytes;     // what a write wrote
};

// The records of a log; false when it ends inside a record.
inline bool DecodeSyncLog(const std::string& log, std::vector<SyncRecord>* records) {
  size_t at = 0;
  auto number = [&](uint64_t* n) {
    if (at + 8 > log.size()) return false;
    *n = 0;
    for (int i = 0; i < 8; ++i) *n |= uint64_t{static_cast<uint8_t>(log[at + i])} << (8 * i);
    at += 8;
    return true;
  };
  auto text = [&](std::string* t) {
    uint64_t length = 0;
    if (!number(&length) || at + length > log.size()) return false;
    *t = log.substr(at, length);
    at += length;
    return true;
  };
  while (at < log.size()) {
    SyncRecord r;
    r.kind = static_cast<RecordKind>(log[at++]);
    bool ok = true;
    switch (r.kind) {
      case RecordKind::Initial:
      case RecordKind::Create:
      case RecordKind::Unlink: ok = text(&r.name) && number(&r.inode); break;
      case RecordKind::Write: ok = number(&r.inode) && number(&r.offset) && text(&r.bytes); break;
      case RecordKind::Truncate: ok = number(&r.inode) && number(&r.offset); break;
      case RecordKind::Rename:
      case RecordKind::Link: ok = text(&r.name) && text(&r.to) && number(&r.inode); break;
      case RecordKind::MakeFolder:
      case RecordKind::RemoveFolder:
      case RecordKind::FolderSync: ok = text(&r.name); break;
      case RecordKind::Sync: ok = number(&r.inode); break;
      case RecordKind::SyncAll: break;
      default: ok = false;
    }
    if (!ok) return false;
    records->push_back(std::move(r));
  }
  return true;
}
