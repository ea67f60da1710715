#include "gameplay/launch.h"

#include <cmath>
#include <string>

#include "door/door_session.h"
#include "door/line_input.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "gameplay/player_session.h"
#include "model/data_base.h"
#include "model_door/game_directory.h"
#include "model/orders_file.h"
#include "model/planet_id.h"
#include "model_door/planet_prompts.h"
#include "rules/victory.h"

namespace {

void RefuseQuantity(const PlanetRecord& from) {
  PrintError("Sorry, " + from.Id + " only has " + CountText(from.Ships, "ship") + ".");
}

// The launch quantity: from 0 (abort) to the planet's ships.
int16_t AskQuantity(const PlanetRecord& from) {
  for (;;) {
    const int16_t quantity = PromptNumber("Qty,0 aborts", Player.LastQuantity, DefaultsShown);
    if (quantity >= 0 && quantity <= from.Ships) return quantity;
    RefuseQuantity(from);
  }
}

void RefuseAfterTheWin() {
  PrintError("The game is over, it has been won: no more fleets can be launched.");
  Session.StackedInput.clear();
}

enum class LaunchRefusal { None, NotYours, TooFewShips, GameOver };

// The launch as one change, on the planet and the empire as they are now:
// another node's game day may have taken the planet, or fleets arriving may
// have left fewer ships on it, since the caller answered.
LaunchRefusal RecordLaunch(const PlanetId& from_id, const PlanetId& to_id, int16_t quantity,
                           OrderRecord& order) {
  LaunchRefusal refusal = LaunchRefusal::None;
  ChangeGame([&] {
    PlanetRecord& from = Planets[PlanetIndex(from_id)];
    EmpireRecord& empire = PlayerEmpire();
    // The game day may have made a winner since the caller answered.
    if (FindWinner() > 0) refusal = LaunchRefusal::GameOver;
    else if (from.Owner != CurrentEmpire) refusal = LaunchRefusal::NotYours;
    else if (quantity > from.Ships) refusal = LaunchRefusal::TooFewShips;
    if (refusal != LaunchRefusal::None) return false;
    order.FleetOwner = CurrentEmpire;
    order.From = from_id;
    order.To = to_id;
    order.FleetShips = quantity;
    order.DaysLeft = TravelTime(from_id, to_id);
    order.TravelDays = order.DaysLeft;
    order.Contaminated = from.Plagued;
    from.Ships = static_cast<int16_t>(from.Ships - quantity);
    empire.ShipsAvailable = static_cast<int16_t>(empire.ShipsAvailable - quantity);
    // The fleet and the ships it took leave the planet together: a call
    // that ends at any moment never keeps the ships on the planet as well
    // as in flight, nor loses them.
    AppendOrder(order);
    SaveEmpires();
    SavePlanets();
    return true;
  });
  return refusal;
}

}  // namespace

int16_t TravelTime(const PlanetId& from, const PlanetId& to) {
  const PlanetRecord& a = Planets[PlanetIndex(from)];
  const PlanetRecord& b = Planets[PlanetIndex(to)];
  // In 64 bits the squares are exact for any coordinates of 16 bits.
  const int64_t dx = int64_t{a.X} - b.X;
  const int64_t dy = int64_t{a.Y} - b.Y;
  const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  const double days = distance / Parameters.DistanceMul + 0.69;
  if (days < 1) return 1;
  return days >= INT16_MAX ? INT16_MAX : static_cast<int16_t>(days);
}

void LaunchShips() {
  PrintLine("");
  // The maintenance run processes no day once the game is won, so a fleet
  // launched now would never arrive.
  if (FindWinner() > 0) {
    RefuseAfterTheWin();
    return;
  }
  if (PlayerEmpire().ShipsAvailable == 0) {
    PrintError("you have no ships to Launch!");
    return;
  }
  const PlanetId from_id = AskPlanet("Launch From?", Player.LastFrom, DefaultsShown);
  PlanetRecord& from = Planets[PlanetIndex(from_id)];
  if (from.Owner != CurrentEmpire) {
    InputRejected("one of your planets");
    return;
  }
  const PlanetId to_id = AskPlanet("Launch To  ?", Player.LastTo, DefaultsShown);
  OrderRecord order;
  int16_t quantity = 0;
  for (;;) {
    quantity = AskQuantity(from);
    if (quantity == 0) {
      PrintLine("Aborted...");
      return;
    }
    const LaunchRefusal refusal = RecordLaunch(from_id, to_id, quantity, order);
    if (refusal == LaunchRefusal::None) break;
    if (refusal == LaunchRefusal::GameOver) {
      RefuseAfterTheWin();
      return;
    }
    if (refusal == LaunchRefusal::NotYours) {
      InputRejected("one of your planets");
      return;
    }
    RefuseQuantity(from);
  }
  Player.LastFrom = from_id;
  Player.LastTo = to_id;
  Player.LastQuantity = quantity;
  PrintLine("launching " + CountText(quantity, "ship") + " from " + from_id + " to " + to_id);

  PrintLine(std::string(quantity == 1 ? "It" : "They") + " will arrive in " +
            CountText(order.DaysLeft, "Day") + ".");
  if (order.Contaminated) {
    PrintLine(" Plague Warning!!!! ");
    PrintLine(" Ship Contamination Procedures are in effect!!");
  }
}

void EstimateTravel() {
  PrintLine("");
  PrintLine("Travel time between 2 planets..");
  const PlanetId start = AskPlanet("Start Planet", Player.LastFrom, DefaultsShown);
  const PlanetId end = AskPlanet("End   Planet", Player.LastTo, DefaultsShown);
  PrintLine("Journey from " + start + " to " + end + " takes " +
            CountText(TravelTime(start, end), "Day") + ".");
  Player.LastFrom = start;
  Player.LastTo = end;
}
