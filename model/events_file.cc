/*
 * Holds the events as one vector between a whole-file read and a whole-file write: new events are
 * merged in with NoteEvent, and SaveEvents puts the list back inside a game change. EventsToTell
 * picks out one empire's news by comparing event days with its record, so the empires must be
 * loaded first.
 */
#include "model/events_file.h"

#include <algorithm>

#include "model/data_base.h"
#include "model/game_change.h"
#include "model/record_file.h"
#include "platform/files.h"

std::vector<EmpireEvent> LoadEvents() {
  if (!FileExists(kEventsFileName)) return {};
  return DecodeRecords<EmpireEvent>(ReadWholeFile(kEventsFileName));
}

void SaveEvents(const std::vector<EmpireEvent>& events) {
  // An emptied list still overwrites an existing file; otherwise the old events would be read
  // again.
  if (events.empty() && !FileExists(kEventsFileName)) return;
  RequireGameChange("the events file written");
  Bytes bytes;
  for (const EmpireEvent& event : events) AppendEncoded(bytes, event);
  WriteWholeFile(kEventsFileName, bytes);
}

void NoteEvent(std::vector<EmpireEvent>& events, const EmpireEvent& event) {
  for (EmpireEvent& kept : events) {
    if (kept.Empire != event.Empire || kept.Kind != event.Kind || kept.Planet != event.Planet) continue;
    kept.Day = std::max(kept.Day, event.Day);
    // The sum is capped before the cast: 32000 kept and 1000 new give 32767, not a negative count.
    kept.Count = event.Kind == kPlagueTook
                     ? static_cast<int16_t>(std::min(int{INT16_MAX}, kept.Count + event.Count))
                     : event.Count;
    return;
  }
  events.push_back(event);
}

std::vector<EmpireEvent> EventsToTell(const std::vector<EmpireEvent>& events, int e) {
  std::vector<EmpireEvent> told;
  if (!EmpireInPlay(e)) return told;
  const EmpireRecord& empire = Empires[e];
  for (const EmpireEvent& event : events) {
    if (event.Empire != e || event.Day <= empire.DayJoined) continue;
    const bool of_death = event.Kind == kLastPlanetLost || event.Kind == kEmpireDied;
    if (event.Day > empire.LastDayOn || (empire.Dead && of_death)) told.push_back(event);
  }
  return told;
}
