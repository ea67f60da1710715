// Records come from files that other programs, crashes or hand edits may have
// damaged: whatever the bytes, decoding keeps every text within its field and
// a decoded record re-encodes to bytes that decode to the same record.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/record_layouts.h"

namespace {

template <typename Record>
void DecodeRandomBytes(uint64_t seed) {
  std::mt19937_64 random(seed);
  const size_t size = kRecordSize<Record>;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    if (round % 4 == 0) {
      for (uint8_t& b : bytes) b = 0xFF;  // every length byte at its worst
    }
    Record first;
    DecodeRecord(bytes.data(), &first);
    std::vector<uint8_t> again(size + 1, 0xA5);  // a guard byte past the end
    EncodeRecord(again.data(), first);
    ASSERT_EQ(again[size], 0xA5) << "encoding wrote past the record";
    Record second;
    DecodeRecord(again.data(), &second);
    std::vector<uint8_t> third(size);
    EncodeRecord(third.data(), second);
    ASSERT_TRUE(std::equal(third.begin(), third.end(), again.begin())) << "round " << round;
  }
}

}  // namespace

TEST(RecordDecodingRobustness, AnyBytesDecodeToARecordThatEncodesStably) {
  DecodeRandomBytes<EmpireRecord>(1);
  DecodeRandomBytes<PlanetRecord>(2);
  DecodeRandomBytes<PlanetSortEntry>(3);
  DecodeRandomBytes<EmpireSortEntry>(4);
  DecodeRandomBytes<OrderRecord>(5);
  DecodeRandomBytes<ResultRecord>(6);
  DecodeRandomBytes<MessageRecord>(7);
}
