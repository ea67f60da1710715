#include "gameinit/galaxy_creation.h"

#include "door/door_settings.h"
#include "model/data_base.h"
#include "model/events_file.h"
#include "model/file_names.h"
#include "model/planet_id.h"
#include "model/sorted_lists.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/random.h"
#include "web/history_file.h"

namespace {

const std::string kBlankName(40, ' ');

void CreateEmpireFile() {
  for (int k = 1; k <= EmpireCount(); ++k) {
    EmpireRecord slot;
    slot.EmpireNumber = static_cast<int16_t>(k);
    slot.Name = kBlankName;
    slot.PlayerName = kBlankName;
    Empires[k] = slot;
  }
  DataBase.EmpiresLoaded = true;
  SaveEmpires();
  ConsoleWriteLine("Initialised the Empire File");
}

// Compares with planets 1 to before - 1 only, as later entries of Planets are not placed yet: for
// planet 3 it looks at 1 and 2, and for planet 1 at none.
bool CellTaken(int before, int16_t x, int16_t y) {
  for (int k = 1; k < before; ++k) {
    if (Planets[k].X == x && Planets[k].Y == y) return true;
  }
  return false;
}

// Productions 1 to 20 are drawn; 16 to 20 become 10, so 10 is six times as
// likely as any other production from 1 to 15.
int16_t RandomProduction() {
  int production = RandomBelow(20) + 1;
  return static_cast<int16_t>(production > 15 ? 10 : production);
}

// Random draws in this order for each planet: X, Y, one pair per collision,
// the production; a seed therefore always gives the same galaxy.
void PlacePlanets() {
  for (int i = 1; i <= PlanetCount(); ++i) {
    PlanetRecord planet;
    planet.Name = kBlankName;
    planet.Id = PlanetIdText(i);
    planet.X = RandomCoordinate();
    planet.Y = RandomCoordinate();
    // Both coordinates are drawn again on a collision. The loop ends only when a free cell turns
    // up, so the map needs at least as many cells as planets, MapSize times MapSize.
    while (CellTaken(i, planet.X, planet.Y)) {
      planet.X = RandomCoordinate();
      planet.Y = RandomCoordinate();
    }
    planet.Production = RandomProduction();
    // One day's production is the starting garrison: a planet drawn at 7 starts with 7 ships.
    planet.Ships = planet.Production;
    ConsoleWriteLine("Planet # " + std::to_string(i) + " (" + planet.Id + ") is at x,y:  " +
                     std::to_string(planet.X) + ":" + std::to_string(planet.Y) +
                     "  It produces :" + std::to_string(planet.Production));
    Planets[i] = planet;
  }
  DataBase.PlanetsLoaded = true;
}

}  // namespace

int16_t RandomCoordinate() { return static_cast<int16_t>(RandomBelow(Parameters.MapSize) + 1); }

void CreateEmptyFile(const std::string& name) {
  WriteWholeFile(name, {});
  ConsoleWriteLine("Initialised the " + name + " File");
}

void CreateGalaxy() {
  CreateEmpireFile();
  for (const std::string* name :
       {&FileNames.OrderFileName, &FileNames.NewOrderFileName, &FileNames.ResultFileName,
        &FileNames.NewResultFileName, &FileNames.MessageFileName, &FileNames.NewMessageFileName,
        &Settings.RankBulletinName}) {
    CreateEmptyFile(*name);
  }
  // A new game's race starts afresh, and what the days of a former game did
  // to its empires is no news in this one.
  RemoveFileIfPresent(kHistoryFileName);
  RemoveFileIfPresent(kEventsFileName);
  WriteWholeFile(FileNames.PlanetFileName, {});
  PlacePlanets();
  SavePlanets();
  ConsoleWriteLine("Initialised the Planet File");
  BuildPlanetOrder();
  InitialiseEmpireOrder();
  ConsoleWriteLine("Sorted planets and saved");
}
