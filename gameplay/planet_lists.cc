/*
 * Prints the signed-on player's planets in a long form, one per line, and a brief form, four to a
 * line. Both walk the 1-based Planets table, compare each Owner with CurrentEmpire, and stop early
 * when a key is hit between lines. CurrentEmpire must therefore be set before a call.
 */
#include "gameplay/planet_lists.h"

#include <string>
#include <vector>

#include "door/line_input.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "gameplay/player_session.h"
#include "model/data_base.h"

namespace {

constexpr const char* kInfectedLegend = "* - Planet is Infected...";
constexpr const char* kAborted = " You aborted, not all planets seen";
// Tied to the heading in BriefListPlanets, which spells out four column groups by hand; change
// both together.
constexpr int kBriefColumns = 4;

void ShowListTitle() {
  PrintLine("");
  PrintDay(GameDay);
  PrintLine("-- Your Planet Status, " + Player.PlayerEmpireName);
}

// Both results are two characters wide, so marked and unmarked rows stay aligned.
std::string PlagueMark(const PlanetRecord& planet) { return planet.Plagued ? "* " : "  "; }

std::vector<int> OwnedPlanets() {
  std::vector<int> owned;
  for (int p = 1; p <= PlanetCount(); ++p) {
    if (Planets[p].Owner == CurrentEmpire) owned.push_back(p);
  }
  return owned;
}

}  // namespace

bool OwnsAnyPlanet() { return LowestOwnedPlanet() != 0; }

// Planet numbers start at 1, which leaves 0 free to mean that no planet is owned.
int LowestOwnedPlanet() {
  for (int p = 1; p <= PlanetCount(); ++p) {
    if (Planets[p].Owner == CurrentEmpire) return p;
  }
  return 0;
}

void ListPlanets() {
  ShowListTitle();
  if (!OwnsAnyPlanet()) {
    PrintError("You Do Not Own Any Planets!!!");
    return;
  }
  PrintLine("-ID--Production-Population--Name--------------------------------");
  bool infected = false;
  bool aborted = false;
  ListingKeys keys;
  for (int p = 1; p <= PlanetCount() && !aborted; ++p) {
    const PlanetRecord& planet = Planets[p];
    if (planet.Owner == CurrentEmpire) {
      // Set only for planets printed so far, so an aborted list shows the legend only if a marked
      // row was seen.
      infected = infected || planet.Plagued;
      PrintLine(PlagueMark(planet) + planet.Id + NumberTextWidth(planet.Production, 10) +
                NumberTextWidth(planet.Ships, 11) + "    " +
                (planet.Unnamed ? std::string("<unnamed> ") : planet.Name));
    }
    // A key after the last planet stops nothing.
    aborted = p < PlanetCount() && ListingKeyHit(keys);
  }
  if (infected) PrintLine(kInfectedLegend);
  if (aborted) PrintError(kAborted);
}

void BriefListPlanets() {
  ShowListTitle();
  if (!OwnsAnyPlanet()) {
    PrintError("... You Do Not Own Any Planets!!!");
    return;
  }
  // Rows are sized from the planets actually owned: the empire's count is
  // only as fresh as the last game day.
  const std::vector<int> owned = OwnedPlanets();
  const int count = static_cast<int>(owned.size());
  // Rounds up to whole rows: 5 planets give (5 + 3) / 4 = 2 rows and 2 * 4 - 5 = 3 blank cells.
  // The early return above keeps rows at 1 or more, which the % rows below depends on.
  const int rows = (count + kBriefColumns - 1) / kBriefColumns;
  const int pad = rows * kBriefColumns - count;
  std::vector<std::string> lines(rows, "|");
  bool infected = false;
  int cell = 0;
  for (int p : owned) {
    const PlanetRecord& planet = Planets[p];
    infected = infected || planet.Plagued;
    // Cells are dealt to the rows in turn, so the list reads down each column: with 5 planets, row
    // 0 gets the 1st, 3rd and 5th, row 1 the 2nd and 4th.
    lines[cell++ % rows] += PlagueMark(planet) + planet.Id + NumberTextWidth(planet.Production, 4) +
                            NumberTextWidth(planet.Ships, 7) + "  |";
  }
  // Dealing goes on from the same cell counter, so each row ends with exactly four cells. The 17
  // spaces match a filled cell: mark 2, id 2, production 4, ships 7 and 2 trailing spaces.
  for (int k = 0; k < pad; ++k) lines[cell++ % rows] += Spaces(17) + "|";
  PrintLine("+-ID--Prod--Ships-+-ID--Prod--Ships-+-ID--Prod--Ships-+-ID--Prod--Ships-+");
  bool aborted = false;
  ListingKeys keys;
  for (size_t row = 0; row < lines.size() && !aborted; ++row) {
    PrintLine(lines[row]);
    // No key is polled after the last row, since nothing would be left to abort.
    aborted = row + 1 < lines.size() && ListingKeyHit(keys);
  }
  if (infected) {
    PrintLine(" ");
    PrintLine(kInfectedLegend);
  }
  if (aborted) PrintError(kAborted);
}
