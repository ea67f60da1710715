// A change to several files that becomes visible at one point. While a change
// is open the file services of files.h change no file, and the reads of the
// same program see the change. A change goes one of two ways:
//
// Small: every file it writes exists and keeps its name, and what changes is
// bytes of it (records rewritten, records appended: held as patches on the
// file as it is). It is committed through the redo log (change_log.h says
// what is durable when): one fdatasync of the log, then the bytes in place.
//
// Whole files: a file created, replaced, renamed or removed. The log is
// checkpointed first (its entries must never replay over the files this
// change replaces). Each file's new contents go to a temporary beside it (a
// file the change only renames gets a second link there instead of a copy),
// a removal is only noted. The commit syncs the temporaries and their
// folders, writes a journal naming each temporary and the file it replaces,
// and renames the journal into place: that rename is the commit point, and
// the journal is synced with its folder. Then the temporaries are renamed
// over their targets, the folders synced, and the journal removed (its
// removal synced too). A program that ends before the journal's rename
// leaves every file as it was (and temporaries, removed by the next
// program); one that ends after it leaves a journal, which the next program
// completes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/change_log.h"
#include "platform/direct_files.h"

// Opens a change whose journal will be `journal` and whose small changes go
// to the redo log `log` (none: every change goes the way of whole files).
// Changes do not nest.
void BeginFileChange(const std::string& journal, const std::string& log = "");
bool FileChangeOpen();

// Makes the change visible. A failure before the commit point is a fatal file
// error that leaves every file as it was; a failure after it is fatal too,
// and the next CompleteFileChange finishes the change.
void CommitFileChange();

// True while what a change holds would be lost: it is open, or being
// committed and not yet past its commit point.
bool FileChangeUnkept();

// Forgets what the open change holds; nothing was written.
void DropFileChange();

// Finishes a change whose journal was committed but whose renames were not
// all done; a journal left incomplete is removed. Then writes in place what
// the log holds that was not written (all of it, and a checkpoint, with
// after_crash: every program may have been stopped by a power cut). True
// when a journal's change was finished.
// A journal or log that names a file the game does not write (change_targets.h)
// is carried out in no part: it is set aside and the game goes on as it
// stands.
bool CompleteFileChange(const std::string& journal, const std::string& log = "",
                        bool after_crash = true);

// Removes the temporaries a program that was stopped left beside `file`:
// entries of its directory named like it plus kTemporaryMark and six letters
// or digits. (Earlier versions named theirs with a dot and six characters
// only, as a sysop may name a copy: those are left alone.)
void RemoveTemporariesOf(const std::string& file);
// Every temporary in the folder, whatever file it was for.
void RemoveTemporariesIn(const std::string& folder);

// The file services' view of the open change, by the path written (resolved,
// a symbolic link followed).
struct StagedFile {
  bool present = false;   // false: the change removes the file
  std::string temporary;  // the new contents
  bool linked = false;    // the temporary is a second link of a live file
  // Or the new contents are the file as it is, cut to `keep` bytes, with
  // the patches written over it.
  bool patched = false;
  int64_t keep = 0;
  std::vector<FilePatch> patches;
};
// nullptr when the change does not touch the path (or no change is open).
const StagedFile* StagedVersion(const std::string& path);
// The new contents of a file the change keeps, and their size.
Bytes StagedContents(const std::string& path, const StagedFile& staged, const std::string& name);
int64_t StagedSize(const StagedFile& staged, const std::string& name);

// Each a fatal file error on `name` when it fails.
void StageWrite(const std::string& path, const Bytes& contents, const std::string& name);
void StageAppend(const std::string& path, const Bytes& contents, const std::string& name);
void StageRename(const std::string& from, const std::string& to, const std::string& name);
void StageRemoval(const std::string& path);
// A new, empty temporary staged as the file's new contents, for a writer
// that fills it piece by piece (the commit syncs it); its path.
std::string StageEmptyTemporary(const std::string& path, const std::string& name);
