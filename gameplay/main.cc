// gameplay: the player's program. The BBS starts it for a caller of the game;
// it greets him, lets a newcomer preview the game and join it, and runs the
// main menu until he quits.
#include <string>

#include "door/command_line.h"
#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/hooks.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "door/utility_menu.h"
#include "gameplay/away_report.h"
#include "gameplay/main_menu.h"
#include "gameplay/planet_lists.h"
#include "gameplay/player_session.h"
#include "gameplay/results_review.h"
#include "gameplay/summary.h"
#include "gameplay/welcome.h"
#include "maintenance/maintenance_first.h"
#include "messages/mail_processing.h"
#include "messages/message_file.h"
#include "messages/message_lines.h"
#include "messages/message_system.h"
#include "model/data_base.h"
#include "model/game_parameters.h"
#include "model_door/game_directory.h"
#include "model_door/program_start.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_exit.h"

namespace {

void TellSnoopIsOff() {
  if (Parameters.SnoopInit) return;
  WriteLocalLine(" This game is running with Snoop turned off initially.");
  WriteLocalLine("  (Remember, you can toggle Snoop with F9.)");
}

[[noreturn]] void RefuseForLackOfTime() {
  PrintLine(" Sorry, you do not have enough time to play:");
  const int16_t minutes = MinutesToMidnight();
  if (minutes >= 6) {
    PrintLine("   You are almost out of time on the BBS...");
  } else {
    PrintLine("   We will be running the order processing EXEC");
    PrintLine("   in " + NumberText(minutes) + " Minutes... try after Midnight!");
    PrintLine("   If you were unable to get today's orders in, We apologise.");
    PrintLine("   Try calling a bit earlier in the day next time, OK?");
  }
  PrintLine("   Perhaps Another Time?... Thanx for trying!");
  SayReturning();
  EndProgramNormally();
}

void ShowSysopMessage() {
  const std::string& name = Parameters.SysMsgFile;
  if (IsBlankText(name) || !FileExists(name)) return;
  PrintLine("A message from the Sysop of " + TrimLeading(TrimTrailing(Settings.BbsName)) + ":");
  PrintTextFile(name, true);
  PrintLine("");
}

void ResetCallState() {
  PrintLine(" ");
  ResetMessageLists();
  Session.StackedInput.clear();
  InstallMainMenuLetters();
  Session.QuitRequested = false;
  Session.AnsiOn = false;
  Session.ExpertOn = false;
}

// The summary, the day last on, the player's own settings, and the offer of
// what happened since the last call.
void GreetKnownPlayer() {
  NameHomePlanetLeftUnnamed();
  EmpireRecord& empire = PlayerEmpire();
  DrawStatusLine();
  ShowSummary(false);
  PrintLine(" ");
  PrintLine(" Date Last On:" + std::to_string(empire.LastDayOn));
  PrintLine(" ");
  Session.AnsiOn = empire.AnsiMode;
  Session.ExpertOn = empire.ExpertMode;
  Session.Colours = empire.Colours;
  if (PromptYesNo("Review results", true, DefaultsShown)) ReviewResults();
  ReportWhileAway();
  if (PromptYesNo("Review messages", true, DefaultsShown)) ReviewMessages();
}

// What other nodes did, told at the next menu: a game day run (the screens
// from here on show its results), a message sent to the signed-on player.
void CatchUpWithOtherNodes() {
  if (RefreshGame().NewDay) {
    PrintLine(" A new game day has begun: this is day " + std::to_string(GameDay) + ".");
  }
  if (CurrentEmpire > 0 && NewMessageFromOthers(CurrentEmpire)) PrintLine(" You have a new message.");
}

void PrepareMainMenu() {
  // From here on the session's own fields of the record are its own, and
  // the day last on is in the game at once: a game day run while he plays
  // does not count him away.
  KeepPlayersOwnFields(true);
  PlayerEmpire().LastDayOn = GameDay;
  SaveOwnRecord();

  const int home = LowestOwnedPlanet();
  Player.LastFrom = home > 0 ? Planets[home].Id : "  ";
  Player.LastTo = Player.LastFrom;
  Player.LastQuantity = 1;
  Session.QuitRequested = false;
  InstallMainMenuLetters();
}

}  // namespace

int main(int argc, char* argv[]) {
  bool maintenance_first = false;
  std::string web_folder;
  argc = ReadDoorCommandLine(argc, argv,
                             {{.Name = "maintenance-first", .Given = &maintenance_first},
                              {.Name = "web-dir", .Value = &web_folder}});
  // The page is written by the day's maintenance, which only the one-command
  // door runs here.
  if (!web_folder.empty() && !maintenance_first) {
    ConsoleWriteLine("--web-dir goes with --maintenance-first");
    ExitProgram(1);
  }
  StartDoorFramework({StartUtilityMenu, StartMessageSystem});
  // The game directory is held before the data bases are read, and a caller
  // who finds it busy is told so: the line to him opens first.
  StartProgram(argc, argv,
               {.GameDay = EarlyGameDayRead::AfterParameters,
                .ServesCaller = true,
                .AfterSnoopSetting = TellSnoopIsOff,
                .LoadSortedLists = true,
                .NeedsCallerName = true});
  // The one-command door: the day's maintenance in this process, under the
  // same lock and on the same raw line, before the session.
  if (maintenance_first) RunMaintenanceFirst(web_folder);
  DrawStatusLine();
  if (Session.NotEnoughTime) RefuseForLackOfTime();

  ResetCallState();
  ShowSysopMessage();
  // From the preview menu on, every menu shows the game as it is.
  Hooks.CatchUp = CatchUpWithOtherNodes;
  WelcomeCaller();
  if (Player.Leaving) {
    PrintLine("thanx anyway... See Ya!");
    SayReturning();
    EndProgramNormally();
  }
  // What is in the message file now he has read, or may read at log-in; a
  // message sent to him from here on is told at the next prompt.
  NewMessageFromOthers(CurrentEmpire);
  if (Player.NewPlayer) {
    PlaceHomePlanet(CurrentEmpire);
  } else {
    GreetKnownPlayer();
  }
  PrepareMainMenu();
  RunMainMenu();

  SaveOwnRecord();
  PrintLine("Thank you for playing Korvane");
  SayReturning();
  EndProgramNormally();
}
