// Exchanging a rebuilt file for the current one by three renames: current ->
// old, new -> current, old -> new. Afterwards the current name holds the new
// contents, the new name the previous ones, and the old name is free.
#pragma once

#include <string>

// Both files must be complete and closed. A stale file under the old name is
// removed first when the current file exists (it can never be the current
// contents then); a missing file or a failed rename is a fatal file error.
// The renames belong to the open game change, or are a change of their own.
void RotateFiles(const std::string& current, const std::string& fresh, const std::string& old);

// Undoes a rotation that was interrupted part-way, so the current name again
// holds the contents it had before the rotation began (and the new name the
// rebuilt copy): with the current file missing, old -> current; with the new
// file missing, current -> new and old -> current. Nothing is done when no
// file has the old name, or when all three exist. Every operation on a
// rotated file calls it before opening the current file: game directories
// of earlier versions, which renamed one file at a time, may hold such a
// state.
void RecoverRotation(const std::string& current, const std::string& fresh,
                     const std::string& old);
