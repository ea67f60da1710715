// Byte layouts of the game's files: every record is a fixed-size run of
// little-endian fields at the offsets below, encoded field by field. Bytes
// that no program reads are written as zeros, except the reserved words that
// a new file holds as -1 and a message line's reserved bytes, which are
// fields of the records and so survive a decode and encode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"

// EmpireRecord: the empire data base, one record per empire.
namespace empire_layout {
inline constexpr size_t kEmpireNumber = 0;
inline constexpr size_t kName = 2;  // string[40]
inline constexpr size_t kPlayerName = 43;  // string[40]
inline constexpr size_t kReserved84 = 84;  // 6 bytes
inline constexpr size_t kLastDayOn = 90;
inline constexpr size_t kDayJoined = 92;
inline constexpr size_t kDayDied = 94;
inline constexpr size_t kSlotFree = 96;
inline constexpr size_t kDead = 97;
inline constexpr size_t kWinner = 98;
inline constexpr size_t kExpertMode = 99;
inline constexpr size_t kAnsiMode = 100;
inline constexpr size_t kColours = 101;  // 5 words, by ColourRole
inline constexpr size_t kReserved111 = 111;  // 64 bytes
inline constexpr size_t kPlanetsOwned = 175;
inline constexpr size_t kDailyProduction = 177;
inline constexpr size_t kShipsAvailable = 179;
inline constexpr size_t kViewWidth = 181;
inline constexpr size_t kMapWidth = 183;
inline constexpr size_t kReserved185 = 185;
inline constexpr size_t kSize = 187;
inline constexpr size_t kNameMax = 40;
static_assert(kPlayerName == kName + kNameMax + 1 && kReserved84 == kPlayerName + kNameMax + 1);
static_assert(kReserved111 == kColours + 5 * 2 && kPlanetsOwned == kReserved111 + 64);
static_assert(kSize == kReserved185 + 2);
}  // namespace empire_layout

// PlanetRecord: the planet data base, one record per planet.
namespace planet_layout {
inline constexpr size_t kId = 0;  // string[2]
inline constexpr size_t kX = 3;
inline constexpr size_t kY = 5;
inline constexpr size_t kName = 7;  // string[40]
inline constexpr size_t kOwner = 48;
inline constexpr size_t kProduction = 50;
inline constexpr size_t kShips = 52;
inline constexpr size_t kReserved54 = 54;
inline constexpr size_t kUnowned = 56;
inline constexpr size_t kUnnamed = 57;
inline constexpr size_t kPlagued = 58;
inline constexpr size_t kSize = 59;
inline constexpr size_t kIdMax = 2;
inline constexpr size_t kNameMax = 40;
static_assert(kX == kId + kIdMax + 1 && kOwner == kName + kNameMax + 1);
static_assert(kSize == kPlagued + 1);
}  // namespace planet_layout

// PlanetSortEntry: the planet sorted list.
namespace planet_sort_layout {
inline constexpr size_t kId = 0;  // string[2]
inline constexpr size_t kX = 3;
inline constexpr size_t kY = 5;
inline constexpr size_t kSize = 7;
static_assert(kSize == kY + 2);
}  // namespace planet_sort_layout

// EmpireSortEntry: the empire sorted list, six words.
namespace empire_sort_layout {
inline constexpr size_t kByNumber = 0;
inline constexpr size_t kByShips = 2;
inline constexpr size_t kByProduction = 4;
inline constexpr size_t kByPlanets = 6;
inline constexpr size_t kReserved8 = 8;
inline constexpr size_t kReserved10 = 10;
inline constexpr size_t kSize = 12;
static_assert(kSize == kReserved10 + 2);
}  // namespace empire_sort_layout

// OrderRecord: a fleet in flight, in the orders files.
namespace order_layout {
inline constexpr size_t kSequence = 0;
inline constexpr size_t kFleetOwner = 2;
inline constexpr size_t kFrom = 4;  // string[2]
inline constexpr size_t kTo = 7;    // string[2]
inline constexpr size_t kFleetShips = 10;
inline constexpr size_t kDaysLeft = 12;
inline constexpr size_t kTravelDays = 14;
inline constexpr size_t kContaminated = 16;
inline constexpr size_t kReserved17 = 17;  // 1 byte
inline constexpr size_t kSize = 18;
static_assert(kSize == kReserved17 + 1);
}  // namespace order_layout

// ResultRecord: the outcome of one arrival, in the results files.
namespace result_layout {
inline constexpr size_t kAttacker = 0;
inline constexpr size_t kDefender = 2;
inline constexpr size_t kPlanet = 4;  // string[2]
inline constexpr size_t kArrivingShips = 7;
inline constexpr size_t kContaminated = 9;
inline constexpr size_t kOutcome = 10;
inline constexpr size_t kDefendingShips = 11;
inline constexpr size_t kShipsAfter = 13;
inline constexpr size_t kDay = 15;
inline constexpr size_t kReserved17 = 17;  // 2 bytes
inline constexpr size_t kSize = 19;
static_assert(kSize == kReserved17 + 2);
}  // namespace result_layout

// EmpireEvent: the events file.
namespace event_layout {
inline constexpr size_t kEmpire = 0;
inline constexpr size_t kDay = 2;
inline constexpr size_t kKind = 4;
inline constexpr size_t kPlanet = 5;  // string[2]
inline constexpr size_t kCount = 8;
inline constexpr size_t kSize = 10;
static_assert(kCount == kPlanet + 3 && kSize == kCount + 2);
}  // namespace event_layout

// MessageRecord: one line of one message, in the message files.
namespace message_layout {
inline constexpr size_t kSender = 0;
inline constexpr size_t kReceiver = 2;
inline constexpr size_t kDay = 4;
inline constexpr size_t kReserved6 = 6;  // 6 bytes
inline constexpr size_t kFirstLine = 12;
inline constexpr size_t kLastLine = 13;
inline constexpr size_t kDeleted = 14;
inline constexpr size_t kText = 15;  // string[75]
inline constexpr size_t kReserved91 = 91;  // 17 bytes
inline constexpr size_t kSize = 108;
inline constexpr size_t kTextMax = 75;
static_assert(kReserved91 == kText + kTextMax + 1 && kSize == kReserved91 + 17);
}  // namespace message_layout

// Each Encode writes exactly the record's size in bytes at `at`; each Decode
// reads as many. A decoded string is never longer than its field's maximum.
void EncodeRecord(uint8_t* at, const EmpireRecord& record);
void EncodeRecord(uint8_t* at, const PlanetRecord& record);
void EncodeRecord(uint8_t* at, const PlanetSortEntry& record);
void EncodeRecord(uint8_t* at, const EmpireSortEntry& record);
void EncodeRecord(uint8_t* at, const OrderRecord& record);
void EncodeRecord(uint8_t* at, const ResultRecord& record);
void EncodeRecord(uint8_t* at, const MessageRecord& record);
void EncodeRecord(uint8_t* at, const EmpireEvent& record);

void DecodeRecord(const uint8_t* at, EmpireRecord* record);
void DecodeRecord(const uint8_t* at, PlanetRecord* record);
void DecodeRecord(const uint8_t* at, PlanetSortEntry* record);
void DecodeRecord(const uint8_t* at, EmpireSortEntry* record);
void DecodeRecord(const uint8_t* at, OrderRecord* record);
void DecodeRecord(const uint8_t* at, ResultRecord* record);
void DecodeRecord(const uint8_t* at, MessageRecord* record);
void DecodeRecord(const uint8_t* at, EmpireEvent* record);

// The size in the file of each record type, for code written once for all.
template <typename Record>
inline constexpr size_t kRecordSize = 0;
template <>
inline constexpr size_t kRecordSize<EmpireRecord> = empire_layout::kSize;
template <>
inline constexpr size_t kRecordSize<PlanetRecord> = planet_layout::kSize;
template <>
inline constexpr size_t kRecordSize<PlanetSortEntry> = planet_sort_layout::kSize;
template <>
inline constexpr size_t kRecordSize<EmpireSortEntry> = empire_sort_layout::kSize;
template <>
inline constexpr size_t kRecordSize<OrderRecord> = order_layout::kSize;
template <>
inline constexpr size_t kRecordSize<ResultRecord> = result_layout::kSize;
template <>
inline constexpr size_t kRecordSize<MessageRecord> = message_layout::kSize;
template <>
inline constexpr size_t kRecordSize<EmpireEvent> = event_layout::kSize;
