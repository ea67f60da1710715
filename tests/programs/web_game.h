// A small game played for several game days with the web page asked for:
// four empires, one of them named with the characters HTML must escape, a
// free slot, fleets in flight, owned planets with names only their owners
// know. Used by the web page's program tests and its browser test.
#pragma once

#include <string>
#include <vector>

#include "tests/programs/game_fixture.h"

inline const std::string kAwkwardEmpireName = "<Beta> & \"Sons\"";
inline const std::string kAwkwardGameName = "Stars & <Bars> \"BBS\"";

// The empires in play, by number; slot 3 stays free.
inline const std::vector<std::pair<int, std::string>> kWebGameEmpires = {
    {1, "Alpha"}, {2, kAwkwardEmpireName}, {4, "Delta"}, {5, "Epsilon Eridani Mining Consortium"}};

inline EmpireRecord WebGamePlayer(int16_t number, const std::string& name) {
  EmpireRecord empire;
  empire.EmpireNumber = number;
  empire.Name = name;
  empire.PlayerName = name + " Player";
  empire.LastDayOn = 1;
  empire.DayJoined = 1;
  empire.SlotFree = false;
  return empire;
}

// The planets' names their owners gave them: never on the page.
inline const char* const kOwnedPlanetNames[] = {"Alpha Prime", "Alpha Minor", "Beta Home",
                                               "Delta Haven", "Eridani Deep"};

// gameinit's galaxy, then the players' doings of day 1.
inline void SetUpWebGame(const ScratchDirectory& dir) {
  std::string parameters = ParameterFileText(SmallGameSection());
  parameters.replace(0, parameters.find('\r'), kAwkwardGameName);
  WriteCallFiles(dir, parameters);
  RunRequest request;
  request.environment = {{"KORVANE_SEED", "7"}};
  RunProgram(ProgramPath("gameinit"), dir.path, request);

  std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"));
  const struct {
    int planet;
    int16_t owner, ships, production;
  } owned[] = {{1, 1, 60, 6}, {2, 1, 20, 4}, {3, 2, 70, 9}, {4, 4, 30, 5}, {5, 5, 25, 3}};
  for (size_t k = 0; k < std::size(owned); ++k) {
    PlanetRecord& p = planets[owned[k].planet - 1];
    p.Owner = owned[k].owner;
    p.Ships = owned[k].ships;
    p.Production = owned[k].production;
    p.Name = kOwnedPlanetNames[k];
    p.Unowned = false;
    p.Unnamed = false;
  }
  WriteRecords(dir.PathOf("korvap.dat"), planets);

  std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  for (const auto& [number, name] : kWebGameEmpires) {
    empires[number - 1] = WebGamePlayer(static_cast<int16_t>(number), name);
  }
  WriteRecords(dir.PathOf("korvae.dat"), empires);

  // Alpha takes the unowned AF on day 3; Delta's fleet flies past the days.
  OrderRecord take;
  take.Sequence = 1;
  take.FleetOwner = 1;
  take.From = "AA";
  take.To = "AF";
  take.FleetShips = 30;
  take.DaysLeft = 2;
  take.TravelDays = 2;
  OrderRecord long_way = take;
  long_way.Sequence = 2;
  long_way.FleetOwner = 4;
  long_way.From = "AD";
  long_way.To = "AJ";
  long_way.FleetShips = 10;
  long_way.DaysLeft = 9;
  long_way.TravelDays = 9;
  WriteRecords(dir.PathOf("korvao.dat"), std::vector<OrderRecord>{take, long_way});
}

// One game day run by dailyexec the way the BBS runs it, dated from outside:
// the game-day file says the day before began yesterday.
inline ProgramRun RunWebGameDay(const ScratchDirectory& dir, int day_before,
                                const std::vector<std::string>& arguments) {
  WriteGameDay(dir, day_before, DateFromToday(-1));
  RunRequest request;
  request.arguments = arguments;
  return RunProgram(ProgramPath("dailyexec"), dir.path, request);
}
