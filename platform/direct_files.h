// The disk itself, by path, beneath the file services of files.h and the
// change of several files (file_change.h), which both build on it: names
// resolved as DOS found them, temporaries written beside their targets,
// syncs, and whole reads and appends. Nothing here looks at an open change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// What stopped a file operation that may fail; errno_value 0 when nothing did.
struct FileFailure {
  std::string operation;  // as FatalFileError names it: "create", "write", "replace"
  int errno_value = 0;
};

// The path to use for a name: the name itself when it exists; otherwise each
// component that does not exist as written is matched case-insensitively in
// its directory. Components without a match keep the case they were given, so
// a new file is created under the name as written.
std::string ResolveFileName(const std::string& name);

// What a temporary file carries between the name it replaces and six
// characters of its own: "korvae.dat.kvtmp-Ab3xQ9".
inline constexpr const char* kTemporaryMark = ".kvtmp-";

// The path a write of `name` changes: the name resolved, and a symbolic link
// followed to what it points at.
std::string WritePath(const std::string& name);

// Writes the contents under a new temporary name beside path (which it
// returns in *temporary), with the permissions the file at path has, synced
// unless the caller syncs it later (SyncFile). On failure the temporary is
// gone.
FileFailure WriteTemporary(const std::string& path, const Bytes& contents, std::string* temporary,
                           bool sync = true);

// Puts a written file's data on disk; 0 or the errno of the failure.
int SyncFile(const std::string& path);

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path);

// Reads the file at path whole, or appends to it; a failure is a fatal file
// error on `name`.
Bytes ReadWholePath(const std::string& path, const std::string& name);
void AppendToPath(const std::string& path, const Bytes& contents, const std::string& name);

// Syncs the directory that holds path, so that renames in it survive a power
// cut; 0 or the errno of the failure.
int SyncDirectoryOf(const std::string& path);
