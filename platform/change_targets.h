// The files a change's journal or redo log may name. Both name their files
// in themselves, and the game directory may be writable by others than the
// sysop, while the program completing a change may run as root: a journal
// or log is carried out only when every file it names is one the game
// writes, a plain name in the game directory (the current directory) or one
// of the few paths elsewhere that the program knows it writes (the
// bulletin). Any other, and it is refused whole: a forged or torn one
// cannot be half trusted.
#pragma once

#include <functional>
#include <string>

// Whether a path outside the game directory is one the game writes; none
// until set.
void SetChangeTargetsElsewhere(std::function<bool(const std::string& path)> elsewhere);

// A file this program's own change wrote to the log: always one the game
// writes, whatever the paths elsewhere are set to later.
void NoteOwnChangeTarget(const std::string& path);

// Why a journal or log may not name `path` as a file it writes; empty when
// it may. `regular`: it must be a regular file when it exists (a file
// written in place, a temporary renamed over a target), never a symbolic
// link or anything else.
std::string RefusedChangeTarget(const std::string& path, bool regular);

// Why `temporary` is not a temporary the game made: its name is a file it
// may write followed by the temporary mark and six letters or digits, and it
// is a regular file when it exists.
std::string RefusedChangeTemporary(const std::string& temporary);

// Sets aside a refused journal or log under a name of our own beside it
// (never removed: the sysop may want to look), with a line on the local
// console naming it and why; the game goes on as it stands.
void SetAsideRefused(const std::string& path, const std::string& why);
