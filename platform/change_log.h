// The redo log of small changes: a change that only rewrites bytes of files
// that exist (records rewritten in place, records appended) is committed by
// appending one entry to the log, which carries the new bytes at their
// absolute offsets with a checksum; one fdatasync of the log is the commit
// point, after which the bytes are written in place. The files so written
// are synced, and the log emptied and removed, at a checkpoint: before any
// change that replaces or renames whole files, when a program takes the
// game at start-up, when a program that wrote to the log ends, and after a
// commit that made the log longer than 64 KB.
//
// What is durable when:
//   - before the log's fdatasync returns: nothing of the change; a power cut
//     leaves the entry torn or absent, and its checksum or length rejects it;
//   - after it (and, for a log just created, after the fsync of its folder,
//     which comes before any byte is written in place): the whole change, as
//     the entry; the files themselves may lack any part of it until the
//     checkpoint or until a recovery writes the entry again;
//   - after a checkpoint's fdatasync of every file the log names and of the
//     emptied log: the files hold every change, and the log holds none.
// Replaying an entry writes the same bytes at the same places (and cuts a
// file to the same length), so entries may be replayed any number of times,
// in order. The log's heading records how far the entries were written in
// place by the programs running, so that a program that was killed between
// its commit and its writes is completed by the next change of any program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/direct_files.h"

struct FilePatch {
  int64_t offset = 0;
  Bytes bytes;
};

// One file's part of an entry: the file is cut to `keep` bytes when longer,
// then each patch is written at its offset.
struct LoggedFile {
  std::string path;
  int64_t keep = 0;
  std::vector<FilePatch> patches;
};

// Commits the change as one entry of the log at `log`, then writes it in
// place. A failure before the commit point is a fatal file error that leaves
// every file as it was; after it, fatal too, and the next replay finishes it.
void CommitToLog(const std::string& log, const std::vector<LoggedFile>& files);

// Writes in place the entries not yet written (every entry with
// from_start, as after a power cut); a torn entry at the end, never
// committed, is cut off.
void ReplayLog(const std::string& log, bool from_start);

// Replays what is left, syncs every file the log names, then empties the log
// durably and removes it. Nothing when there is no log.
void CheckpointLog(const std::string& log);

// Whether this program has committed to a log since its last checkpoint.
bool WroteToLog();

// The entry as it lies in the log (for the log's tests).
Bytes EncodeLogEntry(const std::vector<LoggedFile>& files);
