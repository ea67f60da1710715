// A small hand-built game for the rules' tests: the default parameters, four
// planets, three empires in play who called today, and a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/data_base.h"
#include "model/game_parameters.h"
#include "model/planet_id.h"
#include "model/records.h"
#include "platform/random.h"

inline constexpr uint64_t kSeed = 20240611;

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Parameters = GameParameters{};
    Parameters.NumPlan = 4;
    Parameters.NumEmp = 3;
    GameDay = 10;
    Empires.fill(EmpireRecord{});
    Planets.fill(PlanetRecord{});
    for (int k = 1; k <= 3; ++k) {
      Empires[k].EmpireNumber = static_cast<int16_t>(k);
      Empires[k].SlotFree = false;
      Empires[k].LastDayOn = GameDay;
    }
    for (int p = 1; p <= 4; ++p) {
      Planets[p].Id = PlanetIdText(p);
      Planets[p].Name = std::string(40, ' ');
    }
    SeedRandomWith(kSeed);
  }

  // Gives planet p to empire `owner` with a name.
  static PlanetRecord& Own(int p, int16_t owner, int16_t ships, int16_t production = 0,
                           bool plagued = false) {
    PlanetRecord& planet = Planets[p];
    planet.Owner = owner;
    planet.Unowned = false;
    planet.Unnamed = false;
    planet.Name = "Home";
    planet.Ships = ships;
    planet.Production = production;
    planet.Plagued = plagued;
    return planet;
  }

  static OrderRecord Fleet(int16_t owner, int to, int16_t ships, bool contaminated = false) {
    OrderRecord order;
    order.FleetOwner = owner;
    order.From = "AA";
    order.To = PlanetIdText(to);
    order.FleetShips = ships;
    order.DaysLeft = 1;
    order.TravelDays = 3;
    order.Contaminated = contaminated;
    return order;
  }

  // Whether exactly `draws` draws of RandomBelow(range) were made since the
  // generator was seeded with `seed`: its next value is compared with that of
  // a generator replayed that far.
  static ::testing::AssertionResult DrewSinceSeed(int draws, int range, uint64_t seed = kSeed) {
    const int next = RandomBelow(1 << 30);
    SeedRandomWith(seed);
    for (int i = 0; i < draws; ++i) RandomBelow(range);
    if (RandomBelow(1 << 30) == next) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not exactly " << draws << " draws below " << range;
  }
};
