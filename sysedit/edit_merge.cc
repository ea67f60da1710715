/*
 * Merges the sysop's edits into the live records by comparing two snapshots, one as loaded and one
 * as edited, field by field. CopyOfGame takes a snapshot by value, and ApplyEdits writes the
 * differences.
 */
#include "sysedit/edit_merge.h"

#include "model/data_base.h"

namespace {

// With 10 ships loaded and 7 now, an edited value of 10 leaves the 7, while an edited 12 replaces
// it.
template <typename Record, typename... Fields>
void MergeFields(Record& now, const Record& loaded, const Record& edited, Fields... fields) {
  ((edited.*fields != loaded.*fields ? void(now.*fields = edited.*fields) : void()), ...);
}

void MergeEmpire(EmpireRecord& now, const EmpireRecord& loaded, const EmpireRecord& edited) {
  using E = EmpireRecord;
  // A field left out of this list is never saved by the merge.
  MergeFields(now, loaded, edited, &E::EmpireNumber, &E::Name, &E::PlayerName, &E::LastDayOn,
              &E::DayJoined, &E::DayDied, &E::SlotFree, &E::Dead, &E::Winner, &E::ExpertMode,
              &E::AnsiMode, &E::Colours, &E::PlanetsOwned, &E::DailyProduction,
              &E::ShipsAvailable, &E::ViewWidth, &E::MapWidth, &E::Reserved185);
}

void MergePlanet(PlanetRecord& now, const PlanetRecord& loaded, const PlanetRecord& edited) {
  using P = PlanetRecord;
  MergeFields(now, loaded, edited, &P::Id, &P::X, &P::Y, &P::Name, &P::Owner, &P::Production,
              &P::Ships, &P::Reserved54, &P::Unowned, &P::Unnamed, &P::Plagued);
}

}  // namespace

EditedGame CopyOfGame() { return {Empires, Planets}; }

void ApplyEdits(const EditedGame& loaded, const EditedGame& edited) {
  // Records are numbered from 1, so element 0 is not merged.
  for (int e = 1; e <= EmpireCount(); ++e) MergeEmpire(Empires[e], loaded.Empires[e], edited.Empires[e]);
  for (int p = 1; p <= PlanetCount(); ++p) MergePlanet(Planets[p], loaded.Planets[p], edited.Planets[p]);
}
