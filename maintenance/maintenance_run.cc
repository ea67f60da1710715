#include "maintenance/maintenance_run.h"

#include <utility>

#include "door/door_settings.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "messages/message_file.h"
#include "model/data_base.h"
#include "model/game_change.h"
#include "model_door/game_day.h"
#include "model/game_parameters.h"
#include "model/orders_file.h"
#include "model/results_file.h"
#include "model/sorted_lists.h"
#include "model_door/standings.h"
#include "platform/clock_text.h"
#include "platform/text_file.h"
#include "rules/arrival.h"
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

void WriteStandingsBulletin() {
  if (!IsBlankText(Parameters.RankOverride)) {
    Settings.RankBulletinName = Parameters.RankOverride.substr(0, 66);
  }
  // The bulletin is put in place whole before its progress line, so that a
  // bulletin that cannot be created is reported right after the saves.
  TextWriter bulletin = CreateTextWriter(Settings.RankBulletinName);
  if (int16_t winner = FindWinner(); winner > 0) {
    PrintLineOrFile("  This game was won by: " + Empires[winner].Name, true, bulletin);
    PrintLineOrFile("  Final Standings: ", true, bulletin);
  }
  PrintLineOrFile(" ", true, bulletin);
  ShowStandings('P', true, bulletin);
  PrintLineOrFile(" ", true, bulletin);
  CloseTextWriter(bulletin);
  Progress(" Writing standings to file...");
}

// The whole day is one game change: stopped at any point before its end (a
// kill, a file error, a power cut), the game is as before the run and the
// next run processes the day; the day's files appear together at the commit.
void AdvanceOneDay() {
  BeginGameChange();
  PrintLine("");
  PrintLine(" You are the first player on today, " + DateText());
  PrintLine(" Daily Maintenance Program now being run....");
  PrintLine(" Please be patient...");
  AdvanceGameDay();
  PrintLine("");
  PrintDay(GameDay);
  PrintLine("");
  Progress(" Data Bases Loaded...");
  ResolveOrders();
  Progress(" Creating Ships...");
  DailyPlanetUpdate();
  CountPlanets();
  RecordDeathsAndWinners();
  Progress(" Creating sorted lists...");
  BuildEmpireOrder();
  Progress(" Saving Data Bases...");
  SaveEmpires();
  SavePlanets();
  AppendDayToHistory();
  WriteStandingsBulletin();
  Progress(" Purging deleted messages...");
  PurgeDeletedMessages();
  CommitGameChange();
  Progress(" Thank you for your patience... Good Luck, and Enjoy!");
}

}  // namespace

MaintenanceOutcome RunDailyMaintenance() {
  if (int16_t winner = FindWinner(); winner > 0) {
    ReportGameOver(winner);
    return MaintenanceOutcome::GameOver;
  }
  if (!MaintenanceDue()) {
    ReportNotDue();
    return MaintenanceOutcome::NotDue;
  }
  AdvanceOneDay();
  return MaintenanceOutcome::DayProcessed;
}
