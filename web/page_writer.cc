#include "web/page_writer.h"

#include <map>
#include <utility>
#include <vector>

#include "door/door_settings.h"
#include "door/text_format.h"
#include "model/data_base.h"
#include "model/game_parameters.h"
#include "model/orders_file.h"
#include "model_door/game_day.h"
#include "model_door/standings.h"
#include "platform/file_change.h"
#include "platform/files.h"
#include "platform/program_exit.h"
#include "rules/victory.h"
#include "web/history_file.h"
#include "web/web_page.h"

namespace {

// The bulletin's order first, then the others of the standings menu.
constexpr char kTableOrders[] = {'P', 'O', 'S', 'I'};

std::vector<StandingsTable> Standings() {
  std::vector<StandingsTable> tables;
  const ShipsByEmpire ships = DayStartShipsOfOrdersFile();  // as the bulletin shows them
  for (char order : kTableOrders) {
    StandingsTable table{order, StandingsOrderName(order), {}};
    for (int e : StandingsPlaces(order, ships)) {
      const EmpireRecord& empire = Empires[e];
      table.Places.push_back({StandingsMarker(e), e, empire.PlanetsOwned, ships[e],
                              empire.DailyProduction, empire.Name});
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

// One line per empire in play, from the day its player joined (a slot taken
// over starts afresh) up to today; of two lines for one day (a day run again
// from a restored copy) the later counts.
void BuildRace(const std::vector<HistoryPoint>& history, LineChart& planets, LineChart& ships) {
  std::map<int, std::map<int, const HistoryPoint*>> by_empire;
  for (const HistoryPoint& point : history) {
    if (point.Empire > EmpireCount() || !EmpireInPlay(point.Empire)) continue;
    if (point.Day < Empires[point.Empire].DayJoined || point.Day > GameDay) continue;
    by_empire[point.Empire][point.Day] = &point;
  }
  for (const auto& [empire, days] : by_empire) {
    ChartLine planet_line{empire, Empires[empire].Name}, ship_line{empire, Empires[empire].Name};
    for (const auto& [day, point] : days) {
      planet_line.Points.emplace_back(day, point->Planets);
      ship_line.Points.emplace_back(day, point->Ships);
    }
    planets.Lines.push_back(std::move(planet_line));
    ships.Lines.push_back(std::move(ship_line));
  }
}

WebPageFacts GatherFacts() {
  WebPageFacts facts;
  facts.GameName = TrimLeading(TrimTrailing(Settings.BbsName));
  facts.Day = GameDay;
  facts.Date = ReadGameDayDate();
  for (int e = 1; e <= EmpireCount(); ++e) facts.Players += EmpireInPlay(e) ? 1 : 0;
  if (const int16_t winner = FindWinner(); winner > 0) facts.Winner = Empires[winner].Name;
  facts.Standings = Standings();
  facts.PlanetsRace = {"Planets owned by each empire, game day by game day", "planets", {}};
  facts.ShipsRace = {"Ships of each empire, game day by game day", "ships", {}};
  BuildRace(ReadHistory(), facts.PlanetsRace, facts.ShipsRace);
  for (int i = 1; i <= PlanetCount(); ++i) {
    facts.Galaxy.push_back({PlanetOrder[i].Id, PlanetOrder[i].X, PlanetOrder[i].Y});
  }
  facts.MapSize = Parameters.MapSize;
  return facts;
}

}  // namespace

bool WriteWebPage(const std::string& folder) {
  // The galaxy as the text map draws it, and the standings' orders as the
  // day sorted them.
  LoadPlanetOrder();
  LoadEmpireOrder();
  const std::string html = WebPageHtml(GatherFacts());
  const std::string path = folder + "/" + kWebPageFileName;
  // A run stopped while writing left its temporary beside the page.
  RemoveTemporariesOf(path);
  const FileFailure failure = TryWriteWholeFile(path, Bytes(html.begin(), html.end()));
  if (failure.errno_value == 0) return true;
  WriteLocalReport(FileErrorText(path, failure.operation, failure.errno_value));
  return false;
}
