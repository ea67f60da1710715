/*
 * Builds a complete small game in a scratch directory before a door runs, and reads its records
 * back afterwards. The constructor writes the parameter file, the caller's file, the game day and
 * both data bases; SavedEmpire and SavedPlanet then decode what the door left on disk.
 */
#include "tests/callers/caller_game.h"

#include <ctime>
#include <vector>

#include "tests/programs/game_fixture.h"

namespace {

constexpr int kPlanets = 10;
constexpr int kEmpires = 5;

std::vector<EmpireRecord> StartingEmpires() {
  std::vector<EmpireRecord> empires(kEmpires);
  // Empire numbers count from 1 while the vector counts from 0; slots 2 to 5 get only their number
  // and keep the record's defaults otherwise.
  for (int n = 1; n <= kEmpires; ++n) empires[n - 1].EmpireNumber = static_cast<int16_t>(n);
  EmpireRecord& player = empires[0];
  player.Name = kStartingName;
  player.PlayerName = "Joe Caller";
  player.SlotFree = false;
  player.LastDayOn = 1;
  player.DayJoined = 1;
  return empires;
}

std::vector<PlanetRecord> StartingPlanets() {
  std::vector<PlanetRecord> planets(kPlanets);
  for (int n = 1; n <= kPlanets; ++n) {
    PlanetRecord& planet = planets[n - 1];
    planet.Id = PlanetIdOf(n);
    // Fills rows of five: planet 5 lands at (5,1), planet 6 at (1,2) and planet 10 at (5,2), so no
    // two planets share a place.
    planet.X = static_cast<int16_t>((n - 1) % 5 + 1);
    planet.Y = static_cast<int16_t>((n - 1) / 5 + 1);
    planet.Production = 5;
    planet.Ships = 10;
  }
  planets[0].Ships = kStartingShips;
  return planets;
}

}  // namespace

std::string DialogueDoorPath() { return ProgramPath("caller_dialogue_door"); }

bool NearMidnight() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  // Seconds are ignored: 23:50 leaves 10 minutes and counts as near, 23:49 leaves 11 and does not.
  return 24 * 60 - (local.tm_hour * 60 + local.tm_min) <= 10;
}

CallerGame::CallerGame(const CallerLine& line, int seconds_left) {
  WriteFixture(dir.PathOf("KorvaPrm.Txt"),
               ParameterFileText(SmallGameSection(), line.comm_port, line.comm_routines));
  WriteFixture(dir.PathOf("user.inf"),
               "Joe Caller\r\n38400\r\n1\r\n" + std::to_string(seconds_left) + "\r\n");
  WriteGameDay(dir, 1, DateFromToday(0));
  WriteRecords(dir.PathOf("korvae.dat"), StartingEmpires());
  WriteRecords(dir.PathOf("korvap.dat"), StartingPlanets());
}

EmpireRecord CallerGame::SavedEmpire(int n) const {
  std::vector<EmpireRecord> empires = ReadRecords<EmpireRecord>(dir.PathOf("korvae.dat"));
  // The file is read anew on each call; a number outside it yields a default record instead of an
  // out-of-range access.
  return n >= 1 && n <= static_cast<int>(empires.size()) ? empires[n - 1] : EmpireRecord{};
}

PlanetRecord CallerGame::SavedPlanet(int n) const {
  std::vector<PlanetRecord> planets = ReadRecords<PlanetRecord>(dir.PathOf("korvap.dat"));
  return n >= 1 && n <= static_cast<int>(planets.size()) ? planets[n - 1] : PlanetRecord{};
}
