// The events file korvaev.dat: what the game days did to each empire beyond
// its results (plague, absence, the loss of its last planet, its death), one
// EmpireEvent per record. Written only by the maintenance run, inside the
// day's change; the player's program reads it to tell a returning player.
// Games begun before it existed have none: that is no events.
#pragma once

#include <vector>

#include "model/records.h"

inline constexpr const char* kEventsFileName = "korvaev.dat";

std::vector<EmpireEvent> LoadEvents();
// The whole file anew; nothing is created for no events and no file.
void SaveEvents(const std::vector<EmpireEvent>& events);

// Adds the event, or merges it into the record of the same empire, kind and
// planet: the later day; for the plague's toll the ships summed.
void NoteEvent(std::vector<EmpireEvent>& events, const EmpireEvent& event);

// The events that empire e has not been told of: those of the days after
// both its last call and its joining (a slot's former holder's are older),
// and while it is dead the day of its last planet and of its death.
std::vector<EmpireEvent> EventsToTell(const std::vector<EmpireEvent>& events, int e);
