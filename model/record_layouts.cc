/*
 * Turns each record type into its bytes on disk and back, in pairs of EncodeRecord and
 * DecodeRecord chosen by the record's type. Both halves of a pair address every field by the same
 * named offset, so the order of the lines does not matter, but a field added to one half must be
 * added to the other or it is lost at the next save. The caller provides a buffer of at least the
 * record's size; nothing here checks its length.
 */
#include "model/record_layouts.h"

#include <cstring>

#include "model/coding.h"

namespace {

void Zero(uint8_t* at, size_t count) { std::memset(at, 0, count); }

}  // namespace

void EncodeRecord(uint8_t* at, const EmpireRecord& r) {
  using namespace empire_layout;
  EncodeI16(at + kEmpireNumber, r.EmpireNumber);
  EncodeString(at + kName, r.Name, kNameMax);
  EncodeString(at + kPlayerName, r.PlayerName, kNameMax);
  // The length is the distance to the next field, 90 - 84 = 6 bytes, so it follows the layout if
  // an offset moves. DecodeRecord does not read this stretch, and whatever a file held there is
  // gone after a decode and encode.
  Zero(at + kReserved84, kLastDayOn - kReserved84);
  EncodeI16(at + kLastDayOn, r.LastDayOn);
  EncodeI16(at + kDayJoined, r.DayJoined);
  EncodeI16(at + kDayDied, r.DayDied);
  EncodeBool(at + kSlotFree, r.SlotFree);
  EncodeBool(at + kDead, r.Dead);
  EncodeBool(at + kWinner, r.Winner);
  EncodeBool(at + kExpertMode, r.ExpertMode);
  EncodeBool(at + kAnsiMode, r.AnsiMode);
  // Each colour is a two-byte word: Colours[2] goes to 101 + 4 = 105. The layout leaves room for
  // five, ending at 111, so a larger array would run into the reserved bytes.
  for (size_t i = 0; i < r.Colours.size(); ++i) EncodeI16(at + kColours + 2 * i, r.Colours[i]);
  // Clears 175 - 111 = 64 bytes, up to the next field.
  Zero(at + kReserved111, kPlanetsOwned - kReserved111);
  EncodeI16(at + kPlanetsOwned, r.PlanetsOwned);
  EncodeI16(at + kDailyProduction, r.DailyProduction);
  EncodeI16(at + kShipsAvailable, r.ShipsAvailable);
  EncodeI16(at + kViewWidth, r.ViewWidth);
  EncodeI16(at + kMapWidth, r.MapWidth);
  // Written from the record rather than zeroed, so the word read by DecodeRecord goes back
  // unchanged.
  EncodeI16(at + kReserved185, r.Reserved185);
}

void DecodeRecord(const uint8_t* at, EmpireRecord* r) {
  using namespace empire_layout;
  r->EmpireNumber = DecodeI16(at + kEmpireNumber);
  // Names reach other callers' terminals: whoever wrote the file, no control
  // code of it comes along.
  DecodeStringInto(r->Name, at + kName, kNameMax);
  BlankControlCodes(r->Name);
  DecodeStringInto(r->PlayerName, at + kPlayerName, kNameMax);
  BlankControlCodes(r->PlayerName);
  r->LastDayOn = DecodeI16(at + kLastDayOn);
  r->DayJoined = DecodeI16(at + kDayJoined);
  r->DayDied = DecodeI16(at + kDayDied);
  r->SlotFree = DecodeBool(at + kSlotFree);
  r->Dead = DecodeBool(at + kDead);
  r->Winner = DecodeBool(at + kWinner);
  r->ExpertMode = DecodeBool(at + kExpertMode);
  r->AnsiMode = DecodeBool(at + kAnsiMode);
  // The same step of two bytes as in the encoder; the loop's bound is the array in the record, not
  // anything read from the file.
  for (size_t i = 0; i < r->Colours.size(); ++i) r->Colours[i] = DecodeI16(at + kColours + 2 * i);
  r->PlanetsOwned = DecodeI16(at + kPlanetsOwned);
  r->DailyProduction = DecodeI16(at + kDailyProduction);
  r->ShipsAvailable = DecodeI16(at + kShipsAvailable);
  r->ViewWidth = DecodeI16(at + kViewWidth);
  r->MapWidth = DecodeI16(at + kMapWidth);
  r->Reserved185 = DecodeI16(at + kReserved185);
}

void EncodeRecord(uint8_t* at, const PlanetRecord& r) {
  using namespace planet_layout;
  EncodeString(at + kId, r.Id, kIdMax);
  EncodeI16(at + kX, r.X);
  EncodeI16(at + kY, r.Y);
  // A string field takes one byte more than its maximum: the name starts at 7 and the owner
  // follows at 7 + 40 + 1 = 48. Raising kNameMax would therefore shift every later field and make
  // existing files unreadable.
  EncodeString(at + kName, r.Name, kNameMax);
  EncodeI16(at + kOwner, r.Owner);
  EncodeI16(at + kProduction, r.Production);
  EncodeI16(at + kShips, r.Ships);
  EncodeI16(at + kReserved54, r.Reserved54);
  EncodeBool(at + kUnowned, r.Unowned);
  EncodeBool(at + kUnnamed, r.Unnamed);
  EncodeBool(at + kPlagued, r.Plagued);
}

void DecodeRecord(const uint8_t* at, PlanetRecord* r) {
  using namespace planet_layout;
  DecodeStringInto(r->Id, at + kId, kIdMax);
  r->X = DecodeI16(at + kX);
  r->Y = DecodeI16(at + kY);
  DecodeStringInto(r->Name, at + kName, kNameMax);
  // Done after decoding and before the record is used, for the same reason as the empire names.
  // The blanked name is what a later save writes back.
  BlankControlCodes(r->Name);
  r->Owner = DecodeI16(at + kOwner);
  r->Production = DecodeI16(at + kProduction);
  r->Ships = DecodeI16(at + kShips);
  r->Reserved54 = DecodeI16(at + kReserved54);
  r->Unowned = DecodeBool(at + kUnowned);
  r->Unnamed = DecodeBool(at + kUnnamed);
  r->Plagued = DecodeBool(at + kPlagued);
}

void EncodeRecord(uint8_t* at, const PlanetSortEntry& r) {
  using namespace planet_sort_layout;
  // The sorted list borrows the identifier length of the planet data base, so the two must change
  // together: 2 + 1 bytes put X at 3 in both layouts.
  EncodeString(at + kId, r.Id, planet_layout::kIdMax);
  EncodeI16(at + kX, r.X);
  EncodeI16(at + kY, r.Y);
}

void DecodeRecord(const uint8_t* at, PlanetSortEntry* r) {
  using namespace planet_sort_layout;
  DecodeStringInto(r->Id, at + kId, planet_layout::kIdMax);
  r->X = DecodeI16(at + kX);
  r->Y = DecodeI16(at + kY);
}

void EncodeRecord(uint8_t* at, const EmpireSortEntry& r) {
  using namespace empire_sort_layout;
  EncodeI16(at + kByNumber, r.ByNumber);
  EncodeI16(at + kByShips, r.ByShips);
  EncodeI16(at + kByProduction, r.ByProduction);
  EncodeI16(at + kByPlanets, r.ByPlanets);
  // Both reserved words travel through the record, so rewriting the list from decoded entries
  // preserves them.
  EncodeI16(at + kReserved8, r.Reserved8);
  EncodeI16(at + kReserved10, r.Reserved10);
}

void DecodeRecord(const uint8_t* at, EmpireSortEntry* r) {
  using namespace empire_sort_layout;
  r->ByNumber = DecodeI16(at + kByNumber);
  r->ByShips = DecodeI16(at + kByShips);
  r->ByProduction = DecodeI16(at + kByProduction);
  r->ByPlanets = DecodeI16(at + kByPlanets);
  r->Reserved8 = DecodeI16(at + kReserved8);
  r->Reserved10 = DecodeI16(at + kReserved10);
}

void EncodeRecord(uint8_t* at, const OrderRecord& r) {
  using namespace order_layout;
  EncodeI16(at + kSequence, r.Sequence);
  EncodeI16(at + kFleetOwner, r.FleetOwner);
  EncodeString(at + kFrom, r.From, planet_layout::kIdMax);
  EncodeString(at + kTo, r.To, planet_layout::kIdMax);
  EncodeI16(at + kFleetShips, r.FleetShips);
  EncodeI16(at + kDaysLeft, r.DaysLeft);
  EncodeI16(at + kTravelDays, r.TravelDays);
  EncodeBool(at + kContaminated, r.Contaminated);
  // One byte, 18 - 17, which rounds the record off to its full size. Orders are found by multiples
  // of that size, so it must be written although nothing decodes it.
  Zero(at + kReserved17, kSize - kReserved17);
}

void DecodeRecord(const uint8_t* at, OrderRecord* r) {
  using namespace order_layout;
  r->Sequence = DecodeI16(at + kSequence);
  r->FleetOwner = DecodeI16(at + kFleetOwner);
  DecodeStringInto(r->From, at + kFrom, planet_layout::kIdMax);
  DecodeStringInto(r->To, at + kTo, planet_layout::kIdMax);
  r->FleetShips = DecodeI16(at + kFleetShips);
  // Taken as it stands, with no range check; CarryOverOrder treats zero or a negative number like
  // 1, as an arrival.
  r->DaysLeft = DecodeI16(at + kDaysLeft);
  r->TravelDays = DecodeI16(at + kTravelDays);
  r->Contaminated = DecodeBool(at + kContaminated);
}

void EncodeRecord(uint8_t* at, const ResultRecord& r) {
  using namespace result_layout;
  EncodeI16(at + kAttacker, r.Attacker);
  EncodeI16(at + kDefender, r.Defender);
  EncodeString(at + kPlanet, r.Planet, planet_layout::kIdMax);
  EncodeI16(at + kArrivingShips, r.ArrivingShips);
  EncodeBool(at + kContaminated, r.Contaminated);
  // A single byte, stored without a coding helper. The next word therefore starts at the odd
  // offset 11, and a pointer to a wider type could not be relied on to read it.
  at[kOutcome] = r.Outcome;
  EncodeI16(at + kDefendingShips, r.DefendingShips);
  EncodeI16(at + kShipsAfter, r.ShipsAfter);
  EncodeI16(at + kDay, r.Day);
  // Two bytes here, 19 - 17, against one in an order: kReserved17 and kSize are those of
  // result_layout.
  Zero(at + kReserved17, kSize - kReserved17);
}

void DecodeRecord(const uint8_t* at, ResultRecord* r) {
  using namespace result_layout;
  r->Attacker = DecodeI16(at + kAttacker);
  r->Defender = DecodeI16(at + kDefender);
  DecodeStringInto(r->Planet, at + kPlanet, planet_layout::kIdMax);
  r->ArrivingShips = DecodeI16(at + kArrivingShips);
  r->Contaminated = DecodeBool(at + kContaminated);
  r->Outcome = at[kOutcome];
  r->DefendingShips = DecodeI16(at + kDefendingShips);
  r->ShipsAfter = DecodeI16(at + kShipsAfter);
  r->Day = DecodeI16(at + kDay);
}

void EncodeRecord(uint8_t* at, const MessageRecord& r) {
  using namespace message_layout;
  EncodeI16(at + kSender, r.Sender);
  EncodeI16(at + kReceiver, r.Receiver);
  EncodeI16(at + kDay, r.Day);
  // The count comes from the record's array, which must stay at 6 bytes: one more would overwrite
  // FirstLine at 12.
  std::memcpy(at + kReserved6, r.Reserved6.data(), r.Reserved6.size());
  EncodeBool(at + kFirstLine, r.FirstLine);
  EncodeBool(at + kLastLine, r.LastLine);
  EncodeBool(at + kDeleted, r.Deleted);
  EncodeString(at + kText, r.Text, kTextMax);
  std::memcpy(at + kReserved91, r.Reserved91.data(), r.Reserved91.size());
}

void DecodeRecord(const uint8_t* at, MessageRecord* r) {
  using namespace message_layout;
  r->Sender = DecodeI16(at + kSender);
  r->Receiver = DecodeI16(at + kReceiver);
  r->Day = DecodeI16(at + kDay);
  // Copied back byte for byte, so a message that is read and rewritten, for instance to set
  // Deleted, keeps these bytes.
  std::memcpy(r->Reserved6.data(), at + kReserved6, r->Reserved6.size());
  r->FirstLine = DecodeBool(at + kFirstLine);
  r->LastLine = DecodeBool(at + kLastLine);
  r->Deleted = DecodeBool(at + kDeleted);
  DecodeStringInto(r->Text, at + kText, kTextMax);
  std::memcpy(r->Reserved91.data(), at + kReserved91, r->Reserved91.size());
}

void EncodeRecord(uint8_t* at, const EmpireEvent& r) {
  using namespace event_layout;
  EncodeI16(at + kEmpire, r.Empire);
  EncodeI16(at + kDay, r.Day);
  // The kind fills one byte at 4 and the identifier the three from 5 to 7, which puts the count at
  // 8. The fields cover all 10 bytes, so no Zero call is needed.
  at[kKind] = r.Kind;
  EncodeString(at + kPlanet, r.Planet, planet_layout::kIdMax);
  EncodeI16(at + kCount, r.Count);
}

void DecodeRecord(const uint8_t* at, EmpireEvent* r) {
  using namespace event_layout;
  r->Empire = DecodeI16(at + kEmpire);
  r->Day = DecodeI16(at + kDay);
  r->Kind = at[kKind];
  r->Planet = DecodeString(at + kPlanet, planet_layout::kIdMax);
  r->Count = DecodeI16(at + kCount);
}
