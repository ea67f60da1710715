// A game for the player program's tests: ten planets on a 20 x 20 map at
// known places, Joe Caller's empire 1 ("Joe's Realm") holding AA and AB,
// Rita Rival's empire 2 ("Rival Reach") holding AH, slots 3 to 5 free. From
// AA the planets AB, AC, AD, AE and AF lie 3, 5, 10, 16 and 17 apart.
#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/programs/game_fixture.h"

// The number of a planet id.
inline int PlanetIndexOf(const std::string& id) { return (id[0] - 'A') * 26 + (id[1] - 'A') + 1; }

struct GameplayGame {
  ScratchDirectory dir;
  GameSection section = SmallGameSection();
  std::vector<EmpireRecord> empires;
  std::vector<PlanetRecord> planets;
  std::vector<OrderRecord> orders;
  std::vector<ResultRecord> results;

  GameplayGame() {
    SetSectionValue(section, "MapSize", "20");
    const int16_t places[10][2] = {{1, 1},  {4, 1}, {4, 5},   {11, 1},  {1, 17},
                                   {18, 1}, {2, 2}, {10, 10}, {20, 20}, {15, 8}};
    for (int n = 1; n <= 10; ++n) {
      PlanetRecord planet;
      planet.Id = PlanetIdOf(n);
      planet.X = places[n - 1][0];
      planet.Y = places[n - 1][1];
      planet.Production = static_cast<int16_t>(n);
      planet.Ships = static_cast<int16_t>(n);
      planets.push_back(planet);
    }
    for (int n = 1; n <= 5; ++n) {
      EmpireRecord empire;
      empire.EmpireNumber = static_cast<int16_t>(n);
      empires.push_back(empire);
    }
    EmpireRecord& joe = empires[0];
    joe.Name = "Joe's Realm";
    joe.PlayerName = "Joe Caller";
    joe.SlotFree = false;
    joe.LastDayOn = 3;
    joe.DayJoined = 1;
    joe.ExpertMode = true;  // no menus between the commands
    EmpireRecord& rita = empires[1];
    rita.Name = "Rival Reach";
    rita.PlayerName = "Rita Rival";
    rita.SlotFree = false;
    rita.LastDayOn = 4;
    rita.DayJoined = 1;
    rita.ExpertMode = true;
    Own(1, 1, 60, "Joe Prime");
    Own(2, 1, 7, "Joe Minor");
    Own(8, 2, 30, "Rita Home");
    Recount();
  }

  void Own(int planet, int16_t empire, int16_t ships, const std::string& name) {
    PlanetRecord& p = planets[planet - 1];
    p.Owner = empire;
    p.Ships = ships;
    p.Name = name;
    p.Unowned = false;
    p.Unnamed = name.empty();
  }

  // The empires' totals from their planets, as a game day leaves them.
  void Recount() {
    for (EmpireRecord& empire : empires) {
      empire.PlanetsOwned = empire.DailyProduction = empire.ShipsAvailable = 0;
      for (const PlanetRecord& p : planets) {
        if (p.Owner != empire.EmpireNumber || p.Unowned) continue;
        ++empire.PlanetsOwned;
        empire.DailyProduction = static_cast<int16_t>(empire.DailyProduction + p.Production);
        empire.ShipsAvailable = static_cast<int16_t>(empire.ShipsAvailable + p.Ships);
      }
    }
  }

  // Everything on disk: the call's files, the game as gameinit makes it, then
  // these records over it (the sorted planet list to match).
  void Write(const std::string& port = "L", const std::string& routines = "Inter",
             const std::string& user = "Joe Caller", int seconds_left = 3600) {
    WriteFixture(dir.PathOf("KorvaPrm.Txt"), ParameterFileText(section, port, routines));
    WriteUserInfo(user, seconds_left);
    ProgramRun init = CreateGame(dir);
    if (init.exit_code != 0) ADD_FAILURE() << init.out << init.err;
    WriteGameDay(dir, 5, DateFromToday(0));
    WriteRecords(dir.PathOf("korvae.dat"), empires);
    WriteRecords(dir.PathOf("korvap.dat"), planets);
    std::vector<PlanetSortEntry> order;
    for (const PlanetRecord& p : planets) order.push_back({p.Id, p.X, p.Y});
    std::stable_sort(order.begin(), order.end(),
                     [](const PlanetSortEntry& a, const PlanetSortEntry& b) {
                       return a.Y < b.Y || (a.Y == b.Y && a.X < b.X);
                     });
    WriteRecords(dir.PathOf("korvaps.dat"), order);
    // Joe first by planets and ships, Rita first by production.
    std::vector<EmpireSortEntry> ranks;
    for (int16_t k = 1; k <= 5; ++k) ranks.push_back({k, k, k, k, k, k});
    ranks[0].ByProduction = 2;
    ranks[1].ByProduction = 1;
    WriteRecords(dir.PathOf("korvaes.dat"), ranks);
    WriteRecords(dir.PathOf("korvao.dat"), orders);
    WriteRecords(dir.PathOf("korvar.dat"), results);
    WriteFixture(dir.PathOf("KVCRED.TXT"), "Credits line\r\n");
  }

  void WriteUserInfo(const std::string& user, int seconds_left = 3600) const {
    WriteFixture(dir.PathOf("user.inf"),
                 user + "\r\n2400\r\n1\r\n" + std::to_string(seconds_left) + "\r\n");
  }

  // A local call: each answer typed once its prompt is on the screen.
  ProgramRun Play(const std::vector<InputStep>& steps) const {
    RunRequest request;
    request.steps = steps;
    request.environment = {{"KORVANE_SEED", "5"}};
    request.timeout_seconds = 20;
    return RunProgram(ProgramPath("gameplay"), dir.path, request);
  }

  std::vector<EmpireRecord> SavedEmpires() const {
    return ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  }
  std::vector<PlanetRecord> SavedPlanets() const {
    return ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"));
  }
  std::vector<OrderRecord> SavedOrders() const {
    return ReadRecords<OrderRecord>(dir.PathOf("korvao.dat"));
  }
  std::vector<ResultRecord> SavedResults() const {
    return ReadRecords<ResultRecord>(dir.PathOf("korvar.dat"));
  }
};

// The clock's readings in a summary, which no test can know, as "##".
inline constexpr const char* kMainPrompt = "Main command<-A,B,C,F,[H],L,M,O,P,Q,R,S,T,U,V,X->?";

// A known player's log-in questions: the credits and the results with their
// defaults, no messages (their review is the message system's to show).
inline std::vector<InputStep> KnownPlayerLogIn() {
  return {{"View Credits", "\r"}, {"Review results", "\r"}, {"Review messages", "n\r"}};
}

// Then the commands, each typed at the main menu, and the quit.
inline std::vector<InputStep> KnownPlayerCall(const std::vector<InputStep>& commands) {
  std::vector<InputStep> steps = KnownPlayerLogIn();
  steps.insert(steps.end(), commands.begin(), commands.end());
  steps.push_back({"Main command", "q\r"});
  steps.push_back({"Quit", "y\r"});
  return steps;
}

inline std::string MaskClock(const std::string& text) {
  static const std::regex date(R"(Actual Date: \d\d/\d\d/\d{4})");
  static const std::regex time(R"(Time: \d\d:\d\d:\d\d)");
  static const std::regex left(R"(Time Left: \d+ Minutes)");
  std::string masked = std::regex_replace(text, date, "Actual Date: ##");
  masked = std::regex_replace(masked, time, "Time: ##");
  return std::regex_replace(masked, left, "Time Left: ## Minutes");
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The local screen lines of a call from the given text on (the start-up's
// lines before it are the parameter reader's and the game's own).
inline std::vector<std::string> LinesFrom(const std::string& out, const std::string& from) {
  std::vector<std::string> lines;
  size_t at = out.find(from);
  if (at == std::string::npos) return {"<" + from + " not found>", out};
  std::string rest = out.substr(at);
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(rest.substr(start));
      break;
    }
    lines.push_back(rest.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}
