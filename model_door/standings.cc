/*
 * Prints the table of empires in play, to the caller or to a text file, and offers its parts to
 * other renderings. ShowStandings first rebuilds the day-start ship figures from the orders file,
 * then passes them to StandingsPlaces, so the same numbers place newcomers and fill the ship
 * column. The code reads the global records (Empires, EmpireOrder, GameDay, CurrentEmpire) and
 * changes none of them, so they must be loaded first.
 */
#include "model_door/standings.h"

#include <algorithm>
#include <string>

#include "door/line_input.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "model/data_base.h"
#include "model/game_parameters.h"
#include "model/orders_file.h"

namespace {

// The member pointer picks the column of EmpireOrder to follow, so one walk serves the sorted
// tables.
struct StandingsOrder {
  char letter;
  const char* name;
  int16_t EmpireSortEntry::*word;
};

// The ID order must stay first: FindOrder falls back on it.
constexpr StandingsOrder kOrders[] = {
    {.letter = 'I', .name = "ID", .word = &EmpireSortEntry::ByNumber},
    {.letter = 'O', .name = "Owned Planets", .word = &EmpireSortEntry::ByPlanets},
    {.letter = 'P', .name = "Productivity", .word = &EmpireSortEntry::ByProduction},
    {.letter = 'S', .name = "Ships at Day Start", .word = &EmpireSortEntry::ByShips},
};

const StandingsOrder& FindOrder(char letter) {
  for (const StandingsOrder& order : kOrders) {
    if (order.letter == letter) return order;
  }
  // An unknown letter gives the ID table, and so does a small one: 'p' is not 'P'.
  return kOrders[0];
}

bool AnyoneInPlay() {
  for (int e = 1; e <= EmpireCount(); ++e) {
    if (EmpireInPlay(e)) return true;
  }
  return false;
}

// The empire in place i: by number its own place, otherwise the sorted list's
// word; 0 for a word that names no empire.
int EmpireInPlace(const StandingsOrder& order, int i) {
  // By number the sorted list is not read at all.
  const int e = order.letter == 'I' ? i : EmpireOrder[i].*(order.word);
  return e >= 1 && e <= EmpireCount() ? e : 0;
}

// Joined after the last game day (or, on day 1, since the game began).
bool JoinedSinceGameDay(int e) { return Empires[e].DayJoined == GameDay; }

// Puts empire e before the first place whose ships are fewer.
void InsertByShips(std::vector<int>& places, int e, const ShipsByEmpire& ships) {
  // The test is strictly fewer, so a newcomer goes behind its equals: with ships 90, 50, 20 in
  // place, one with 50 lands between 50 and 20. If none has fewer, it goes last.
  auto fewer = std::find_if(places.begin(), places.end(), [&](int other) { return ships[other] < ships[e]; });
  places.insert(fewer, e);
}

// Lines in a colour (to the caller) or plain (to the file).
struct StandingsOutput {
  bool to_file;
  TextWriter& file;

  void Line(std::string_view text, ColourRole role = kNormalColour) {
    if (!to_file) SetForeground(role);
    PrintLineOrFile(text, to_file, file);
  }
};

// Two marks and the widths 6, 11 and 8 end the number fields at columns 8, 19 and 27, as Owned,
// Avail and Prod do in the heading of ShowStandings; change both together.
std::string StandingsRow(int e, int16_t ships) {
  const EmpireRecord& empire = Empires[e];
  std::string row(1, StandingsMarker(e));
  row += e == CurrentEmpire ? ">" : " ";
  return row + NumberTextWidth(empire.PlanetsOwned, 6) + NumberTextWidth(ships, 11) +
         NumberTextWidth(empire.DailyProduction, 8) + "    " + Pad(empire.Name, 40) +
         NumberTextWidth(e, 3);
}

// The first match wins: the player's own row keeps its colour even when dead or a winner.
ColourRole RowColour(int e) {
  if (e == CurrentEmpire) return kInputColour;
  if (Empires[e].Dead) return kErrorColour;
  return Empires[e].Winner ? kSpecialColour : kNormalColour;
}

using ShipSums = std::array<int, kMaxEmpires + 1>;

// Summed as int, since adding fleets back can pass the 16-bit range before Clamped cuts it.
ShipSums StartingSums() {
  ShipSums sum{};
  for (int e = 1; e <= EmpireCount(); ++e) sum[e] = Empires[e].ShipsAvailable;
  return sum;
}

// The owner is checked because it indexes the array. With 100 ships available, a fleet of 30 at 3
// of 3 days makes 130; one at 2 of 3 adds nothing.
void AddLaunchedToday(ShipSums& sum, const OrderRecord& order) {
  if (order.DaysLeft == order.TravelDays && order.FleetOwner >= 1 && order.FleetOwner <= EmpireCount()) {
    sum[order.FleetOwner] += order.FleetShips;
  }
}

// A sum of 40000 becomes 32767; a bare cast would wrap it to a negative number.
ShipsByEmpire Clamped(const ShipSums& sum) {
  ShipsByEmpire ships{};
  for (int e = 1; e <= EmpireCount(); ++e) ships[e] = static_cast<int16_t>(std::clamp(sum[e], -32768, 32767));
  return ships;
}

}  // namespace

ShipsByEmpire DayStartShips(const std::vector<OrderRecord>& in_flight) {
  ShipSums sum = StartingSums();
  for (const OrderRecord& order : in_flight) AddLaunchedToday(sum, order);
  return Clamped(sum);
}

ShipsByEmpire DayStartShipsOfOrdersFile() {
  ShipSums sum = StartingSums();
  OrderReader orders = OpenOrderReader();
  OrderRecord order;
  while (ReadNextOrder(orders, order)) AddLaunchedToday(sum, order);
  return Clamped(sum);
}

std::vector<int> StandingsPlaces(char order_letter, const ShipsByEmpire& day_start_ships) {
  const StandingsOrder& order = FindOrder(order_letter);
  std::vector<int> places, newcomers;
  for (int i = 1; i <= EmpireCount(); ++i) {
    const int e = EmpireInPlace(order, i);
    if (e == 0 || !EmpireInPlay(e)) continue;
    (order.letter == 'S' && JoinedSinceGameDay(e) ? newcomers : places).push_back(e);
  }
  // Newcomers wait until the others all stand, since InsertByShips compares against the places
  // already filled.
  for (int e : newcomers) InsertByShips(places, e, day_start_ships);
  return places;
}

void ShowStandings(char order_letter, bool to_file, TextWriter& file) {
  StandingsOutput out{to_file, file};
  out.Line(" ");
  if (!AnyoneInPlay()) {
    out.Line(" No one is playing yet, so there are no standings");
    return;
  }
  const StandingsOrder& order = FindOrder(order_letter);
  out.Line(std::string("Player Standings in order of ") + order.name + ", Date: " +
           std::to_string(GameDay));
  out.Line(" Planets      Ships   Daily  ");
  out.Line("---Owned------Avail----Prod--Name----------------------------------------ID-");
  const ShipsByEmpire ships = DayStartShipsOfOrdersFile();
  const std::vector<int> places = StandingsPlaces(order.letter, ships);
  bool any_dead = false, any_winner = false, aborted = false;
  ListingKeys keys;
  for (size_t i = 0; i < places.size(); ++i) {
    const int e = places[i];
    // Noted row by row, so after an abort the legend explains only marks that were shown.
    any_dead = any_dead || Empires[e].Dead;
    any_winner = any_winner || (!Empires[e].Dead && Empires[e].Winner);
    out.Line(StandingsRow(e, ships[e]), RowColour(e));
    // A key after the last row would end nothing: every empire was seen.
    if (!to_file && i + 1 < places.size() && ListingKeyHit(keys)) {
      aborted = true;
      break;
    }
  }
  if (any_dead) out.Line("*  - Empire has no planets, or ships in flight. So, it is dead. ", kErrorColour);
  if (any_winner) out.Line("$  - This empire has won the game!!! ", kSpecialColour);
  if (CurrentEmpire != 0 && !to_file) out.Line(" > - This empire is you", kInputColour);
  if (aborted) PrintError(" You Aborted, not all empires seen");
  if (!to_file) SetForeground(kNormalColour);
}

const char* StandingsOrderName(char order) { return FindOrder(order).name; }

// Dead outranks winner, as in RowColour and the legend flags; keep the three in step.
char StandingsMarker(int e) {
  const EmpireRecord& empire = Empires[e];
  return empire.Dead ? '*' : empire.Winner ? '$' : ' ';
}
