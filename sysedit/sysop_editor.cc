#include "sysedit/sysop_editor.h"

#include <vector>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/hooks.h"
#include "door/menu.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "model/data_base.h"
#include "model/file_names.h"
#include "model_door/game_directory.h"
#include "model/record_file.h"
#include "model/sorted_lists.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "sysedit/edit_merge.h"

namespace {

struct EditorRun {
  bool aborted = false;  // the sysop last chose to leave without saving
};

MenuNext AbortEdit(EditorRun& run) {
  run.aborted = true;
  return PromptYesNo("Abort edit, no save", false, DefaultsShown) ? MenuNext::Leave
                                                                  : MenuNext::Stay;
}

MenuNext SaveEdit(EditorRun& run) {
  run.aborted = false;
  return PromptYesNo("End edit, save chgs", false, DefaultsShown) ? MenuNext::Leave
                                                                  : MenuNext::Stay;
}

// L is the game's own standings by empire number to the screen, and X the
// game's expert toggle, which writes no empire's record with nobody signed
// on. H, the help, is accepted but not listed.
const MenuCommand<EditorRun> kEditMenu[] = {
    {.Letter = 'L', .Run = [](EditorRun&) { return RunAndStay(Hooks.ListPlayers); },
     .Line = "<L>ist empires"},
    {.Letter = 'E', .Run = [](EditorRun&) { return RunAndStay(EmpireEdit); }, .Line = "<E>mpire"},
    {.Letter = 'P', .Run = [](EditorRun&) { return RunAndStay([] { PlanetEdit(0); }); },
     .Line = "<P>lanet"},
    {.Letter = 'M', .Run = [](EditorRun&) { return RunAndStay(MapProcessor); }, .Line = "<M>ap  "},
    {.Letter = 'A', .Run = AbortEdit, .Line = "<A>bort"},
    {.Letter = 'S', .Run = SaveEdit, .Line = "<S>ave"},
    {.Letter = 'X', .Run = [](EditorRun&) { return RunAndStay(Hooks.ToggleExpert); },
     .Line = "Toggle e<X>pert"},
    {.Letter = 'H', .Run = [](EditorRun&) { return RunAndStay(EditHelp); }},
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

// The game as loaded, against which the sysop's edits are told apart from
// what other nodes change meanwhile.
EditedGame loaded;

void LoadGame() {
  OpenGame({.SortedLists = true}, false);  // nobody on a line to tell
  loaded = CopyOfGame();
}

// Whether the planet list differs from its file: the sysop moved planets.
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

// The sysop's edits and the planet list, saved as one change onto the
// records as they are now (edit_merge.h). The planet list follows the
// planets, so that later maps show them where they are. The game in memory
// is then what was saved, and the edits start again from it.
void SaveEdits() {
  const EditedGame edited = CopyOfGame();
  ChangeGame([&edited] {
    ApplyEdits(loaded, edited);
    SaveEmpires();
    SavePlanets();
    SortPlanetOrder();
    if (PlanetOrderChanged()) SavePlanetOrder();
    return true;
  });
  loaded = CopyOfGame();
}

// The eject key (or the end of the keyboard, or SIGHUP or SIGTERM) saves the
// edits too.
[[noreturn]] void SaveAfterAbnormalExit() {
  PrepareAbnormalExit();
  SaveEdits();
  ConsoleWriteLine("Data saved after Abnormal Exit! ");
  ExitProgram(0);
}

}  // namespace

std::string FlagText(bool flag) { return flag ? "TRUE" : "FALSE"; }

std::string BlankName() { return std::string(40, ' '); }

void SysopEditor() {
  BecomeLocalSession();
  LoadGame();
  Hooks.AbnormalExit = SaveAfterAbnormalExit;
  EditorRun run;
  Session.ExpertOn = false;
  const Menu<EditorRun> menu = {
      .Prompt = "Edit Cmd", .Default = 'H', .Commands = kEditMenu, .Listing = MenuListing::Lines};
  RunMenu(menu, run);
  if (run.aborted) {
    PrintLine("Aborted!");
  } else {
    SaveEdits();
    PrintLine("Saved !");
  }
  PrintLine("Returning ...");
  EndProgramNormally();
}
