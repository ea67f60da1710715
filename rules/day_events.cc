/*
 * Compares snapshots taken during a game day with the state at its end and turns the differences
 * into events. WatchDayStart counts holdings, WatchPlanetUpdate copies the planets, and
 * NoteDayEvents reads both against Planets and Empires, so the calls must come in that order on
 * the same DayWatch. The event list is edited in place: told events are dropped first, then the
 * day's are added.
 */
#include "rules/day_events.h"

#include <algorithm>

#include "model/events_file.h"
#include "model/game_parameters.h"
#include "rules/record_limits.h"

namespace {

void Note(std::vector<EmpireEvent>& events, int empire, uint8_t kind, const PlanetId& planet,
          int count) {
  NoteEvent(events, {.Empire = static_cast<int16_t>(empire),
                     .Day = GameDay,
                     .Kind = kind,
                     .Planet = planet,
                     .Count = static_cast<int16_t>(std::clamp(count, 0, int{INT16_MAX}))});
}

// Rebuilds the list from what EventsToTell returns for each empire in turn, so the kept events end
// up grouped by empire number.
void DropToldEvents(std::vector<EmpireEvent>& events) {
  std::vector<EmpireEvent> kept;
  for (int e = 1; e <= EmpireCount(); ++e) {
    for (const EmpireEvent& event : EventsToTell(events, e)) kept.push_back(event);
  }
  events = std::move(kept);
}

// What the planet update did to one planet its owner held before it.
void NotePlanet(const PlanetRecord& before, const PlanetRecord& after, std::vector<EmpireEvent>& events,
                int& absence_plagued) {
  const int o = before.Owner;
  const int days_away = GameDay - Empires[o].LastDayOn;
  // An abandoned planet has its plague cleared and its ships reset, so going on to the checks
  // below could note a cure that never happened.
  if (after.Unowned) {
    Note(events, o, kAbsenceLost, before.Id, days_away);
    return;
  }
  // The same test as the planet update's forced plague. Such outbreaks are counted for one event
  // per empire instead of one per planet.
  const bool neglected = days_away > Parameters.DaysToPlague;
  if (!before.Plagued && after.Plagued) {
    if (neglected) {
      ++absence_plagued;
    } else {
      Note(events, o, kPlagueBroke, before.Id, 0);
    }
  }
  if (before.Plagued && !after.Plagued) Note(events, o, kPlagueLeft, before.Id, 0);
  // The update keeps no figure from before the damage, so it is worked out again: 100 ships and a
  // production of 20 make 120, and 60 left afterwards means a toll of 60. A plagued planet keeps
  // at least 1 ship, so it can also end above the sum.
  const int produced = SaturatedSum(before.Ships, before.Production);
  if (after.Plagued && produced > after.Ships) {
    Note(events, o, kPlagueTook, before.Id, produced - after.Ships);
  }
}

bool HasEvent(const std::vector<EmpireEvent>& events, int e, uint8_t kind) {
  return std::any_of(events.begin(), events.end(),
                     [&](const EmpireEvent& event) { return event.Empire == e && event.Kind == kind; });
}

void NoteDeaths(const DayWatch& watch, std::vector<EmpireEvent>& events) {
  for (int e = 1; e <= EmpireCount(); ++e) {
    const EmpireRecord& empire = Empires[e];
    if (!EmpireInPlay(e)) continue;
    if (watch.owned_before[e] > 0 && empire.PlanetsOwned == 0) Note(events, e, kLastPlanetLost, "", 0);
    if (!empire.Dead) {
      // An empire that is alive again loses its old death event, so that a later death gets a new
      // date.
      std::erase_if(events, [e](const EmpireEvent& event) {
        return event.Empire == e && event.Kind == kEmpireDied;
      });
    } else if (!HasEvent(events, e, kEmpireDied)) {
      // A DayDied not later than DayJoined is not used: joined on day 5, a DayDied of 12 is kept,
      // but one of 3 gives way to today.
      const int16_t day = empire.DayDied > empire.DayJoined ? empire.DayDied : GameDay;
      events.push_back(
          {.Empire = static_cast<int16_t>(e), .Day = day, .Kind = kEmpireDied, .Planet = "", .Count = 0});
    }
  }
}

}  // namespace

void WatchDayStart(DayWatch& watch) {
  watch.owned_before.fill(0);
  for (int p = 1; p <= PlanetCount(); ++p) {
    const PlanetRecord& planet = Planets[p];
    if (!planet.Unowned && IsEmpireNumber(planet.Owner)) ++watch.owned_before[planet.Owner];
  }
}

void WatchPlanetUpdate(DayWatch& watch) {
  for (int p = 1; p <= PlanetCount(); ++p) watch.before_update[p] = Planets[p];
}

void NoteDayEvents(const DayWatch& watch, std::vector<EmpireEvent>& events) {
  DropToldEvents(events);
  std::array<int, kMaxEmpires + 1> absence_plagued{};
  for (int p = 1; p <= PlanetCount(); ++p) {
    const PlanetRecord& before = watch.before_update[p];
    // The owner is taken from the copy, since an abandoned planet no longer names the empire that
    // lost it.
    if (before.Unowned || !EmpireInPlay(before.Owner)) continue;
    NotePlanet(before, Planets[p], events, absence_plagued[before.Owner]);
  }
  for (int e = 1; e <= EmpireCount(); ++e) {
    // The first day of the absence's plague is the one to tell.
    if (absence_plagued[e] > 0 && !HasEvent(events, e, kAbsencePlague)) {
      Note(events, e, kAbsencePlague, "", absence_plagued[e]);
    }
  }
  NoteDeaths(watch, events);
}

int16_t DeathDay(const std::vector<EmpireEvent>& events, int e) {
  if (!EmpireInPlay(e) || !Empires[e].Dead) return 0;
  for (const EmpireEvent& event : events) {
    if (event.Empire == e && event.Kind == kEmpireDied) return event.Day;
  }
  return 0;
}
