// The largest game: 200 planets, 100 empires, 20,000 fleets in flight,
// 10,000 message lines, its day due. Used by the maintenance benchmark and the
// fault tests.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/programs/game_fixture.h"

inline constexpr int kLargestPlanets = 200;
inline constexpr int kLargestEmpires = 100;
inline constexpr int kLargestOrders = 20000;
inline constexpr int kLargestMessageLines = 10000;

inline GameSection LargestGameSection() {
  GameSection section = SmallGameSection();
  SetSectionValue(section, "Planets", std::to_string(kLargestPlanets));
  SetSectionValue(section, "Empires", std::to_string(kLargestEmpires));
  SetSectionValue(section, "MapSize", "20");
  SetSectionValue(section, "PlanForWin", std::to_string(kLargestPlanets));
  return section;
}

// Every empire in play with two planets of a few hundred ships (so plague
// draws happen), fleets of up to 200 ships to any planet arriving within ten
// days (about a tenth of them tonight, most of them in battle), messages of
// one to five lines of which a fifth are deleted.
inline void FillLargestGame(const ScratchDirectory& dir) {
  std::mt19937 random(12345);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  for (EmpireRecord& empire : empires) {
    empire.Name = "Empire " + std::to_string(empire.EmpireNumber);
    empire.PlayerName = "Player " + std::to_string(empire.EmpireNumber);
    empire.SlotFree = false;
    empire.LastDayOn = 1;
    empire.DayJoined = 1;
  }
  WriteRecords(dir.PathOf("korvae.dat"), empires);

  std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"));
  for (size_t k = 0; k < planets.size(); ++k) {
    planets[k].Owner = static_cast<int16_t>(k / 2 + 1);
    planets[k].Unowned = false;
    planets[k].Ships = static_cast<int16_t>(100 + below(400));
  }
  WriteRecords(dir.PathOf("korvap.dat"), planets);

  std::vector<OrderRecord> orders(kLargestOrders);
  for (OrderRecord& order : orders) {
    order.FleetOwner = static_cast<int16_t>(below(kLargestEmpires) + 1);
    order.From = PlanetIdOf(2 * order.FleetOwner);
    order.To = PlanetIdOf(below(kLargestPlanets) + 1);
    order.FleetShips = static_cast<int16_t>(below(200) + 1);
    order.DaysLeft = static_cast<int16_t>(below(10) + 1);
    order.TravelDays = 10;
  }
  WriteRecords(dir.PathOf("korvao.dat"), orders);

  std::vector<MessageRecord> lines;
  while (lines.size() < kLargestMessageLines) {
    const int length = std::min<int>(below(5) + 1, kLargestMessageLines - static_cast<int>(lines.size()));
    const bool deleted = below(5) == 0;
    for (int k = 0; k < length; ++k) {
      MessageRecord line;
      line.Sender = static_cast<int16_t>(below(kLargestEmpires) + 1);
      line.Receiver = static_cast<int16_t>(below(kLargestEmpires) + 1);
      line.Day = 1;
      line.FirstLine = k == 0;
      line.LastLine = k == length - 1;
      line.Deleted = deleted;
      line.Text = std::string(40 + below(35), 'm');
      lines.push_back(line);
    }
  }
  WriteRecords(dir.PathOf("korvam.dat"), lines);
  WriteGameDay(dir, 1, DateFromToday(-1));
}

// The largest game in the directory, local call, its day due; gameinit's run
// (exit code 0 when the game was made).
inline ProgramRun CreateLargestGame(const ScratchDirectory& dir) {
  WriteCallFiles(dir, ParameterFileText(LargestGameSection()));
  ProgramRun init = CreateGame(dir);
  if (init.exit_code == 0) FillLargestGame(dir);
  return init;
}
