#include "sysedit/sysop_editor.h"

#include <vector>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/hooks.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "model/data_base.h"
#include "model/file_names.h"
#include "model/game_change.h"
#include "model/game_day.h"
#include "model/game_directory.h"
#include "model/game_hooks.h"
#include "model/record_file.h"
#include "model/sorted_lists.h"
#include "platform/console.h"

namespace {

const CharSet kEditLetters = MakeCharSet("AEHLMPSX");
constexpr char kEditDefault = 'H';

// H, the help, is accepted but not listed.
constexpr const char* kEditMenu[] = {
    "<L>ist empires", "<E>mpire", "<P>lanet", "<M>ap  ", "<A>bort", "<S>ave", "Toggle e<X>pert",
};

struct EditorRun {
  bool aborted = false;  // the sysop last chose to leave without saving
  bool done = false;
};

void AbortEdit(EditorRun& run) {
  run.aborted = true;
  run.done = PromptYesNo("Abort edit, no save", false, DefaultsShown);
}

void SaveEdit(EditorRun& run) {
  run.aborted = false;
  run.done = PromptYesNo("End edit, save chgs", false, DefaultsShown);
}

// The game's own routines: the standings by empire number to the screen,
// and the expert toggle, which writes no empire's record with nobody signed on.
void ListEmpires(EditorRun&) { Hooks.ListPlayers(); }
void ToggleExpert(EditorRun&) { Hooks.ToggleExpert(); }

struct EditCommand {
  char letter;
  void (*run)(EditorRun&);
};

const EditCommand kEditCommands[] = {
    {.letter = 'L', .run = ListEmpires},
    {.letter = 'E', .run = [](EditorRun&) { EmpireEdit(); }},
    {.letter = 'P', .run = [](EditorRun&) { PlanetEdit(0); }},
    {.letter = 'M', .run = [](EditorRun&) { MapProcessor(); }},
    {.letter = 'A', .run = AbortEdit},
    {.letter = 'S', .run = SaveEdit},
    {.letter = 'H', .run = [](EditorRun&) { EditHelp(); }},
    {.letter = 'X', .run = ToggleExpert},
};

// The session is the sysop's at the local console, whatever the parameter
// file says about the line.
void BecomeLocalSession() {
  Settings.UserName = "Sysop Editing";
  CurrentEmpire = 0;
  ConsoleClearWindow();
  Settings.LocalMode = true;
  Settings.CommPort = 1;
  Session.StackedInput.clear();
}

void LoadGame() {
  HoldGameDirectory(false);  // nobody on a line to tell
  ReadGameDay();
  LoadEmpires();
  LoadPlanets();
  LoadPlanetOrder();
  LoadEmpireOrder();
}

// Whether the sysop moved planets: the list in memory was sorted again and
// no longer matches its file.
bool PlanetOrderChanged() {
  const std::vector<PlanetSortEntry> on_disk =
      DecodeRecords<PlanetSortEntry>(ReadWholeFile(FileNames.PlanetOrderFileName));
  if (on_disk.size() != static_cast<size_t>(PlanetCount())) return true;
  for (int k = 1; k <= PlanetCount(); ++k) {
    const PlanetSortEntry& was = on_disk[k - 1];
    const PlanetSortEntry& now = PlanetOrder[k];
    if (was.Id != now.Id || was.X != now.X || was.Y != now.Y) return true;
  }
  return false;
}

// The planet list follows the planets whenever they are saved, so that later
// maps show them where they are.
void SaveMovedPlanetOrder() {
  if (PlanetOrderChanged()) SavePlanetOrder();
}

// The data bases and the planet list are saved as one change.
void SaveEdits() {
  BeginGameChange();
  SaveEmpires();
  SavePlanets();
  SaveMovedPlanetOrder();
  CommitGameChange();
}

// The eject key (or the end of the keyboard, or SIGHUP or SIGTERM) saves the
// data bases too, in one change with the planet list.
[[noreturn]] void AbnormalExitWithPlanetOrder() {
  BeginGameChange();
  SaveMovedPlanetOrder();
  GameAbnormalExit();
}

void RunEditCommand(char letter, EditorRun& run) {
  for (const EditCommand& command : kEditCommands) {
    if (command.letter == letter) command.run(run);
  }
}

}  // namespace

std::string FlagText(bool flag) { return flag ? "TRUE" : "FALSE"; }

std::string BlankName() { return std::string(40, ' '); }

void SysopEditor() {
  BecomeLocalSession();
  LoadGame();
  Hooks.AbnormalExit = AbnormalExitWithPlanetOrder;
  EditorRun run;
  Session.ExpertOn = false;
  while (!run.done) {
    if (!Session.ExpertOn) {
      for (const char* line : kEditMenu) PrintLine(line);
    }
    InstallCommands(kEditLetters, kEditDefault);
    DrawStatusLine();
    RunEditCommand(PromptCommand("Edit Cmd", kEditDefault, DefaultsShown), run);
  }
  if (run.aborted) {
    PrintLine("Aborted!");
  } else {
    SaveEdits();
    PrintLine("Saved !");
  }
  PrintLine("Returning ...");
  EndProgramNormally();
}
