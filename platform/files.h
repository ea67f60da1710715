// File services in the manner of the DOS the game was written for: names are
// found case-insensitively, and every failure ends the program through
// FatalFileError unless the call says it may fail.
#pragma once

#include <cstdint>
#include <string>

#include "platform/direct_files.h"

// True when the file can be opened for reading, or exists but is held busy or
// locked by another process (DOS extended errors 32 and 33). A directory is
// not a file.
bool FileExists(const std::string& name);

// Size of an existing file in bytes; fatal when it cannot be examined.
int64_t FileSize(const std::string& name);

// Whole-file access. ReadWholeFile is fatal when the file is missing or is a
// symbolic link; ReadSysopFile, for the sysop's own files, follows links.
Bytes ReadWholeFile(const std::string& name);
Bytes ReadSysopFile(const std::string& name);

// The start of a file that someone outside the game hands it (a drop file):
// read only when it is a regular file (a FIFO, a device or a directory is
// refused before anything is read, and never waited for), and at most `limit`
// bytes of it.
enum class FileStart { Read, Missing, NotAFile };
FileStart ReadFileStart(const std::string& name, size_t limit, Bytes* contents);

// Writes a whole file under a temporary name in the same directory and
// renames it over the target, so a failure never leaves it half-written.
void WriteWholeFile(const std::string& name, const Bytes& contents);

// A file read piece by piece from its start (the open change's version when
// it has one). Fatal when it is missing or a read fails.
struct FileReader {
  std::string name;
  int fd = -1;
  // A file the open change holds as patches of the live one is read from
  // its contents in memory instead.
  Bytes staged;
  size_t staged_next = 0;
};
FileReader OpenFileReader(const std::string& name);
// Fills buffer with up to size bytes; fewer only at the end of the file.
size_t ReadFromFile(FileReader& reader, uint8_t* buffer, size_t size);
void CloseFileReader(FileReader& reader);

// A file written piece by piece and put in place whole, as WriteWholeFile
// does: the pieces go to a temporary beside it, which FinishFileWriter puts
// in place (or, while a change is open, hands to the change). A program that
// ends before that leaves the file as it was, and no temporary behind.
struct FileWriter {
  std::string name;
  std::string path;
  std::string temporary;
  bool staged = false;
  int fd = -1;
};
FileWriter CreateFileWriter(const std::string& name);
void WriteToFile(FileWriter& writer, const uint8_t* data, size_t size);
void FinishFileWriter(FileWriter& writer);

// WriteWholeFile for a file the user named, whose failure the program can
// report and survive: the failure is handed back, the temporary removed, and
// the target left as it was.
FileFailure TryWriteWholeFile(const std::string& name, const Bytes& contents);

// Appends to an existing file; fatal when it is missing.
void AppendToFile(const std::string& name, const Bytes& contents);

void RenameFile(const std::string& from, const std::string& to);

// Removes a file when it exists; fatal only on a real failure.
void RemoveFileIfPresent(const std::string& name);

// While a change of several files is open (file_change.h), the writes above
// are held in memory until it commits, and the reads see them.

// What a file is at a moment, to tell cheaply whether another program has
// replaced or written it since: equal stamps, the same contents (a file put
// in place by rename is a new file; one written in place has a new time).
struct FileStamp {
  bool present = false;
  uint64_t device = 0, inode = 0;
  int64_t size = 0, modified_ns = 0, changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& name);
