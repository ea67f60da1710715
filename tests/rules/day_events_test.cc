#include "rules/day_events.h"

#include <memory>
#include <vector>

#include "model/events_file.h"
#include "rules/planet_update.h"
#include "rules/victory.h"
#include "rules_fixture.h"

namespace {

// A game day (the next day number) with the update between the two
// watches, as the maintenance run does it.
class DayEventsTest : public RulesTest {
 protected:
  void RunDay(std::vector<EmpireEvent>& events) {
    ++GameDay;
    watch_.reset(new DayWatch);
    WatchDayStart(*watch_);
    for (int e = 1; e <= EmpireCount(); ++e) Empires[e].Dead = true;
    WatchPlanetUpdate(*watch_);
    DailyPlanetUpdate();
    CountPlanets();
    RecordDeathsAndWinners();
    NoteDayEvents(*watch_, events);
  }
  static std::vector<EmpireEvent> Of(const std::vector<EmpireEvent>& events, int e, uint8_t kind) {
    std::vector<EmpireEvent> found;
    for (const EmpireEvent& event : events) {
      if (event.Empire == e && event.Kind == kind) found.push_back(event);
    }
    return found;
  }
  std::unique_ptr<DayWatch> watch_;
};

TEST_F(DayEventsTest, ThePlagueOnEachPlanetMergedOverTheDaysUntilTold) {
  Own(1, 1, 1500, 0);                       // breaks out: above MaxPlague
  Own(2, 1, 50, 0, true);                   // cured: below MinCure
  Own(3, 2, 3000, 10, true);                // stays plagued
  std::vector<EmpireEvent> events;
  RunDay(events);
  ASSERT_EQ(Of(events, 1, kPlagueBroke).size(), 1u);
  EXPECT_EQ(Of(events, 1, kPlagueBroke)[0].Planet, "AA");
  EXPECT_EQ(Of(events, 1, kPlagueLeft)[0].Planet, "AB");
  EXPECT_EQ(Of(events, 1, kPlagueTook)[0].Count, 1500 - 1050);
  EXPECT_EQ(Of(events, 2, kPlagueTook)[0].Count, 3010 - 2107);
  EXPECT_TRUE(Of(events, 2, kPlagueBroke).empty());

  // Nobody called: the next day's toll is added to the same record.
  RunDay(events);
  ASSERT_EQ(Of(events, 1, kPlagueTook).size(), 1u);
  EXPECT_EQ(Of(events, 1, kPlagueTook)[0].Count, 450 + 1050 - 735);
  EXPECT_EQ(Of(events, 1, kPlagueTook)[0].Day, GameDay);

  // Empire 1 called today: what it was told is dropped at the next day.
  Empires[1].LastDayOn = GameDay;
  RunDay(events);
  EXPECT_EQ(Of(events, 1, kPlagueTook)[0].Count, 735 - 515);
  EXPECT_TRUE(Of(events, 1, kPlagueBroke).empty());
  EXPECT_EQ(Of(events, 2, kPlagueTook)[0].Count, 903 + 2117 - 1482 + 1492 - 1044);
}

// An absent empire's planets catch the plague and are lost; its last planet
// and its death are dated, and the death day outlives its calls.
TEST_F(DayEventsTest, AbsenceTheLastPlanetAndTheDeathDay) {
  Parameters.DaysToPlague = 5;
  Parameters.DaysToDelete = 6;
  Own(1, 3, 20, 1);
  Own(2, 1, 20, 1);
  Empires[3].LastDayOn = GameDay - 5;
  Empires[3].DayJoined = 4;
  Empires[3].DayDied = 2;  // the free slot's, before he joined
  std::vector<EmpireEvent> events;
  RunDay(events);  // 6 days away
  EXPECT_EQ(Of(events, 3, kAbsencePlague).size(), 1u);
  EXPECT_EQ(Of(events, 3, kAbsencePlague)[0].Day, GameDay);
  EXPECT_TRUE(Of(events, 3, kAbsenceLost).empty());
  RunDay(events);  // 7 days away
  ASSERT_EQ(Of(events, 3, kAbsenceLost).size(), 1u);
  EXPECT_EQ(Of(events, 3, kAbsenceLost)[0].Count, 7);
  EXPECT_EQ(Of(events, 3, kAbsencePlague)[0].Day, GameDay - 1) << "the first day is kept";
  EXPECT_EQ(Of(events, 3, kLastPlanetLost)[0].Day, GameDay);
  EXPECT_EQ(DeathDay(events, 3), GameDay) << "not the stale DayDied";
  EXPECT_EQ(DeathDay(events, 1), 0);

  Empires[3].LastDayOn = GameDay;  // he calls, dead
  const int16_t died = GameDay;
  GameDay += 4;
  RunDay(events);
  EXPECT_EQ(DeathDay(events, 3), died);
  EXPECT_EQ(EventsToTell(events, 3).size(), 2u) << "his last planet and his death";
  EXPECT_TRUE(Of(events, 3, kAbsenceLost).empty());
}

}  // namespace
