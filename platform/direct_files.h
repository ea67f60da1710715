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

// The game directory may be writable by others than the sysop, so a game
// file is never opened through a symbolic link: a read or an append of one
// is a fatal file error that names it, and a file written whole replaces a
// link by a file of the game's own (the rename takes the link's place; what
// it pointed at is not touched), with a line on the local console. Only the
// sysop's own files (the parameter file, texts shown to callers), the drop
// file the BBS names, and a link the sysop set up where the parameter file
// sends the bulletin (TrustSysopLink) are followed.
//
// The path a write of `name` changes: the name resolved; a symbolic link there
// is followed only when it is the sysop's (TrustSysopLink), else it is the
// link itself, which the write replaces (said once on the local console
// unless quiet: a look that writes nothing).
std::string WritePath(const std::string& name, bool quiet = false);

// The path the sysop wrote for a file in `configured_in` (the bulletin named
// in the parameter file): when the file there is a symbolic link that is no
// newer than the parameter file, the sysop made it, and writes go where it
// points. A link that appeared since is not followed.
void TrustSysopLink(const std::string& name, const std::string& configured_in);

// True when others than the owner may write to the folder: writable by its
// group or by anyone, unless it is sticky and ours (then no one else can
// replace our files).
bool FolderOpenToOthers(const std::string& folder);

// The absolute path of a folder, for messages; the path itself when it has
// none.
std::string AbsolutePath(const std::string& path);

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

// Reads the file at path whole (a symbolic link there refused; ReadFollowing
// follows one, for the sysop's own files), or appends to it (never through a
// link); a failure is a fatal file error on `name`.
Bytes ReadWholePath(const std::string& path, const std::string& name);
Bytes ReadFollowing(const std::string& path, const std::string& name);
void AppendToPath(const std::string& path, const Bytes& contents, const std::string& name);

// Syncs the directory that holds path, so that renames in it survive a power
// cut; 0 or the errno of the failure.
int SyncDirectoryOf(const std::string& path);
