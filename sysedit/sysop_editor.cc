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
#include "model/game_change.h"
#include "model_door/game_day.h"
#include "model_door/game_directory.h"
#include "model_door/game_hooks.h"
#include "model/record_file.h"
#include "model/sorted_lists.h"
#include "platform/console.h"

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

}  // namespace

std::string FlagText(bool flag) { return flag ? "TRUE" : "FALSE"; }

std::string BlankName() { return std::string(40, ' '); }

void SysopEditor() {
  BecomeLocalSession();
  LoadGame();
  Hooks.AbnormalExit = AbnormalExitWithPlanetOrder;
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
