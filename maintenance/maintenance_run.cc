#include "maintenance/maintenance_run.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "door/door_settings.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "galaxy/galaxy_creation.h"
#include "messages/message_file.h"
#include "model/data_base.h"
#include "model/events_file.h"
#include "model_door/game_day.h"
#include "model_door/game_directory.h"
#include "model/game_parameters.h"
#include "model/orders_file.h"
#include "model/results_file.h"
#include "model/sorted_lists.h"
#include "model_door/standings.h"
#include "platform/clock_text.h"
#include "platform/text_file.h"
#include "rules/arrival.h"
#include "rules/day_events.h"
#include "rules/planet_update.h"
#include "rules/victory.h"
#include "web/history_file.h"

namespace {

void ReportGameOver(int16_t winner) {
  PrintLine("");
  PrintLine(" This game is over already, no further days will be processed");
  PrintLine(" The winner is: " + Empires[winner].Name);
  PrintLine(" We hope you enjoyed this game! ");
}

void ReportNotDue() {
  PrintLine("");
  PrintLine(" You are NOT the first person on today, no need to run exec...");
  PrintLine("");
}

void Progress(const char* line) {
  PrintLine(line);
  PrintLine("");
}

void ResolveOrders() {
  for (int e = 1; e <= EmpireCount(); ++e) {
    Empires[e].Dead = true;
    Empires[e].Winner = false;
  }
  OpenResults();
  OrdersPass pass = OpenOrdersPass();
  Progress(" Processing Orders...");
  ForEachOrder(std::move(pass), ResolveArrival);
  CloseResults();
}

void UseRankOverride() {
  if (!IsBlankText(Parameters.RankOverride)) {
    Settings.RankBulletinName = Parameters.RankOverride.substr(0, 66);
  }
}

// The standings by production, headed by the winner's lines once there is one.
void WriteBulletin(const std::string& name) {
  TextWriter bulletin = CreateTextWriter(name);
  if (int16_t winner = FindWinner(); winner > 0) {
    PrintLineOrFile("  This game was won by: " + Empires[winner].Name, true, bulletin);
    PrintLineOrFile("  Final Standings: ", true, bulletin);
  }
  PrintLineOrFile(" ", true, bulletin);
  ShowStandings('P', true, bulletin);
  PrintLineOrFile(" ", true, bulletin);
  CloseTextWriter(bulletin);
}

void WriteStandingsBulletin() {
  UseRankOverride();
  // The bulletin is put in place whole before its progress line, so that a
  // bulletin that cannot be created is reported right after the saves.
  WriteBulletin(Settings.RankBulletinName);
  Progress(" Writing standings to file...");
}

// The slot of an empire long dead is free again, as the sysop's editor
// frees one; a newcomer there inherits none of its mail or results.
void FreeSlot(int e) {
  EmpireRecord& empire = Empires[e];
  empire.SlotFree = true;
  empire.PlayerName = std::string(40, ' ');
  empire.Name = std::string(40, ' ');
  empire.DailyProduction = 0;
  empire.ShipsAvailable = 0;
  MarkMessagesToDeleted(static_cast<int16_t>(e));
  DeleteSeenResults(static_cast<int16_t>(e));
}

void FreeLongDeadSlots(std::vector<EmpireEvent>& events, int days) {
  for (int e = 1; e <= EmpireCount(); ++e) {
    const int16_t died = DeathDay(events, e);
    if (died == 0 || GameDay - died < days) continue;
    FreeSlot(e);
    std::erase_if(events, [e](const EmpireEvent& event) { return event.Empire == e; });
  }
}

// The whole day is one game change: stopped at any point before its end (a
// kill, a file error, a power cut), the game is as before the run and the
// next run processes the day; the day's files appear together at the commit.
void AdvanceOneDay(const MaintenanceOptions& options) {
  auto watch = std::make_unique<DayWatch>();
  PrintLine("");
  PrintLine(" You are the first player on today, " + DateText());
  PrintLine(" Daily Maintenance Program now being run....");
  PrintLine(" Please be patient...");
  AdvanceGameDay();
  PrintLine("");
  PrintDay(GameDay);
  PrintLine("");
  Progress(" Data Bases Loaded...");
  WatchDayStart(*watch);
  ResolveOrders();
  Progress(" Creating Ships...");
  WatchPlanetUpdate(*watch);
  DailyPlanetUpdate();
  CountPlanets();
  RecordDeathsAndWinners();
  std::vector<EmpireEvent> events = LoadEvents();
  NoteDayEvents(*watch, events);
  if (options.FreeDeadAfter >= 0) FreeLongDeadSlots(events, options.FreeDeadAfter);
  SaveEvents(events);
  Progress(" Creating sorted lists...");
  BuildEmpireOrder();
  Progress(" Saving Data Bases...");
  SaveEmpires();
  SavePlanets();
  AppendDayToHistory();
  WriteStandingsBulletin();
  Progress(" Purging deleted messages...");
  PurgeDeletedMessages();
}

void ReportNewGameDue(int days) {
  PrintLine(days == 1 ? " A new game begins with the first call tomorrow."
                      : " A new game begins with the first call in " + std::to_string(days) + " days.");
}

// The won game's final standings kept in a dated bulletin, then a new game
// as gameinit makes one, all in the run's one change: killed at any moment,
// the directory holds the old game or the new one.
void StartNewGame(int16_t winner) {
  UseRankOverride();
  const std::string final_name = FinalBulletinName(Settings.RankBulletinName, ReadGameDayDate());
  const std::string winner_name = TrimTrailing(Empires[winner].Name);
  WriteBulletin(final_name);
  CreateGameDayFile();
  ReadGameDay();
  CreateGalaxy();
  PrintLine("");
  PrintLine(" The last game was won by: " + winner_name);
  PrintLine(" Its final standings are kept in " + final_name);
  PrintLine(" A new game begins today: its first day is run with the first call tomorrow.");
  PrintLine(" Call the game to join it as a new player!");
  PrintLine("");
}

// Decided on the game as it is now, under the lock: of two programs that
// find the day due at once, the second finds it done.
MaintenanceOutcome RunBranch(const MaintenanceOptions& options) {
  if (int16_t winner = FindWinner(); winner > 0) {
    const int days_since = DaysSinceGameDayDate();
    if (options.NewGameAfter >= 0 && days_since >= options.NewGameAfter) {
      StartNewGame(winner);
      return MaintenanceOutcome::NewGame;
    }
    if (options.Quiet) return MaintenanceOutcome::GameOver;
    ReportGameOver(winner);
    if (options.NewGameAfter >= 0) ReportNewGameDue(options.NewGameAfter - std::max(days_since, 0));
    return MaintenanceOutcome::GameOver;
  }
  if (!MaintenanceDue()) {
    if (!options.Quiet) ReportNotDue();
    return MaintenanceOutcome::NotDue;
  }
  AdvanceOneDay(options);
  return MaintenanceOutcome::DayProcessed;
}

}  // namespace

MaintenanceOutcome RunDailyMaintenance(const MaintenanceOptions& options) {
  // Most runs find the day done: that is read-only, so it is decided on the
  // game as the start-up read it, without taking the game for a change. A
  // day run today stays run; anything else is decided again under the lock.
  if (!MaintenanceDue() && FindWinner() == 0) {
    if (!options.Quiet) ReportNotDue();
    return MaintenanceOutcome::NotDue;
  }
  MaintenanceOutcome outcome = MaintenanceOutcome::NotDue;
  ChangeGame([&outcome, &options] {
    outcome = RunBranch(options);
    return outcome == MaintenanceOutcome::DayProcessed || outcome == MaintenanceOutcome::NewGame;
  });
  if (outcome == MaintenanceOutcome::DayProcessed) {
    Progress(" Thank you for your patience... Good Luck, and Enjoy!");
  }
  return outcome;
}
