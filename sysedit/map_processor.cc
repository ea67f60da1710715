/*
 * Draws the game map to a file or to the terminal, as the sysop answers. The prompts settle the
 * target, the file name and a final confirmation before anything is created or drawn, so a refusal
 * leaves an existing file untouched. Both targets share ShowMap, which takes a text writer either
 * way.
 */
#include <string>

#include "door/door_session.h"
#include "door/line_input.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "model_door/map_render.h"
#include "platform/files.h"
#include "platform/program_exit.h"
#include "platform/text_file.h"
#include "sysedit/sysop_editor.h"

namespace {

constexpr const char* kMapFileName = "kvmap.txt";
constexpr size_t kFileNameLimit = 66;

// The default name, or one the sysop types as it stands.
std::string ChooseMapFileName() {
  PrintLine(std::string(" Default File Name is :") + kMapFileName + "  (current dir used)");
  if (PromptYesNo("Use Default File Name", true, DefaultsShown)) return kMapFileName;
  PrintLine(" ok, make things difficult ;-)... Enter new file name");
  PrintLine(" Specify path, if different, and be careful...");
  PrintLine(" No Syntax Checking will be done!");
  PrintText(" Map file name>");
  // A longer name is cut to its first 66 characters without a message, and the cut name is the one
  // checked, written and reported.
  return ReadLocalLine().substr(0, kFileNameLimit);
}

// A file that cannot be written is reported and the editing goes on, so the
// sysop's unsaved edits are not lost over a mistyped path.
void WriteMapFile(const std::string& name) {
  TextWriter file = CreateTextWriter(name);
  ShowMap(false, true, file);
  // The close hands back a failure with its operation and error number, so success is announced
  // only after this check.
  FileFailure failure = TryCloseTextWriter(file);
  if (failure.errno_value != 0) {
    PrintError(FileErrorText(name, failure.operation, failure.errno_value));
    return;
  }
  PrintLine("Map Written to:" + name);
}

}  // namespace

void MapProcessor() {
  PrintLine(" Map Processor ");
  const bool to_file = PromptYesNo(" print map to a file", true, DefaultsShown);
  std::string name;
  bool go_ahead = false;
  if (to_file) {
    name = ChooseMapFileName();
    // The name is looked up first only to choose the question; either way the sysop must agree
    // before the file is written.
    go_ahead = FileExists(name) ? PromptYesNo("File Exists! Ok to OverWrite", true, DefaultsShown)
                                : PromptYesNo("File not found, OK to Create", true, DefaultsShown);
  } else {
    go_ahead = PromptYesNo("Ok to write to terminal", false, DefaultsShown);
  }
  if (!go_ahead) {
    PrintLine(" Aborted map creation...");
  } else if (to_file) {
    WriteMapFile(name);
  } else {
    // ShowMap needs a writer argument even when its file flag is false.
    TextWriter unused = CreateTextWriter("");
    ShowMap(false, false, unused);
  }
}
