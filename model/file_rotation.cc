#include "model/file_rotation.h"

#include <cerrno>

#include "model/game_change.h"
#include "platform/files.h"
#include "platform/program_exit.h"

void RotateFiles(const std::string& current, const std::string& fresh, const std::string& old) {
  // Checked before the first rename, so a failure leaves the current file.
  if (!FileExists(fresh)) FatalFileError(fresh, "rename", ENOENT);
  if (!FileExists(current)) FatalFileError(current, "rename", ENOENT);
  // The three renames are part of a change: never seen half done.
  RequireGameChange("a rotation");
  if (FileExists(old)) RemoveFileIfPresent(old);
  RenameFile(current, old);
  RenameFile(fresh, current);
  RenameFile(old, fresh);
}

// The states an interrupted rotation can leave, with A the contents before
// and B the rebuilt ones:
//   after current -> old:   old A, new B, no current  => old -> current
//   after new -> current:   old A, current B, no new  => current -> new,
//                                                        then as above
// Each step of the recovery leaves one of these states or the finished one,
// so an interrupted recovery is completed by the next.
void RecoverRotation(const std::string& current, const std::string& fresh,
                     const std::string& old) {
  // Mended by the next change; a read between changes takes what it finds.
  if (!InsideGameChange() || !FileExists(old)) return;
  const bool have_current = FileExists(current);
  const bool have_fresh = FileExists(fresh);
  if (have_current && have_fresh) return;
  if (have_current) RenameFile(current, fresh);
  RenameFile(old, current);
}
