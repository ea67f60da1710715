// A change to several files that becomes visible at one point. While a change
// is open the file services of files.h change no file: each file's new
// contents go to a temporary beside it (a file the change only renames gets a
// second link there instead of a copy), a removal is only noted, and the
// reads of the same program see the change. The commit syncs the temporaries,
// writes a journal naming each temporary and the file it replaces, and
// renames the journal into place: that rename is the commit point. Then the temporaries are renamed over their targets and the journal
// is removed. A program that ends before the journal's rename leaves every
// file as it was (and temporaries, removed by the next program); one that
// ends after it leaves a journal, which the next program completes.
#pragma once

#include <string>

#include "platform/direct_files.h"

// Opens a change whose journal will be `journal`. Changes do not nest.
void BeginFileChange(const std::string& journal);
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
// all done; a journal left incomplete is removed. True when a change was
// finished.
bool CompleteFileChange(const std::string& journal);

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
};
// nullptr when the change does not touch the path (or no change is open).
const StagedFile* StagedVersion(const std::string& path);

// Each a fatal file error on `name` when it fails.
void StageWrite(const std::string& path, const Bytes& contents, const std::string& name);
void StageAppend(const std::string& path, const Bytes& contents, const std::string& name);
void StageRename(const std::string& from, const std::string& to, const std::string& name);
void StageRemoval(const std::string& path);
// A new, empty temporary staged as the file's new contents, for a writer
// that fills it piece by piece (the commit syncs it); its path.
std::string StageEmptyTemporary(const std::string& path, const std::string& name);
