/*
 * Checks the receive ring by itself, with no device behind it. Bytes go in until the overflow bit
 * is set, which stops storing until the ring has been read empty.
 */
#include "serial/uart_ring.h"

#include <gtest/gtest.h>

namespace {

TEST(UartRing, Keeps255BytesAndLosesThe256thWithTheOverflowBit) {
  UartRing ring;
  for (int i = 0; i < 255; ++i) ReceiveIntoRing(ring, static_cast<uint8_t>(i));
  EXPECT_EQ(ring.LineErrors, 0);
  ReceiveIntoRing(ring, 0xEE);
  EXPECT_EQ(ring.LineErrors, kLineErrorOverflow);
  ReceiveIntoRing(ring, 0xDD);  // nothing is stored while the bit is set
  // The values 0 to 254 come out in order; neither 0xEE nor 0xDD has replaced a stored byte.
  for (int i = 0; i < 255; ++i) {
    ASSERT_TRUE(RingHasByte(ring));
    EXPECT_EQ(TakeFromRing(ring), i);
  }
  EXPECT_FALSE(RingHasByte(ring));
}

TEST(UartRing, ReceptionResumesOnceReadEmptyAndIndicesWrap) {
  UartRing ring;
  for (int round = 0; round < 3; ++round) {
    // 255 of the 300 bytes fit and 45 are lost. Starting at a different value each round tells
    // stale bytes from new ones.
    for (int i = 0; i < 300; ++i) ReceiveIntoRing(ring, static_cast<uint8_t>(round + i));
    EXPECT_EQ(ring.LineErrors, kLineErrorOverflow);
    int taken = 0;
    while (RingHasByte(ring)) {
      EXPECT_EQ(TakeFromRing(ring), static_cast<uint8_t>(round + taken));
      ++taken;
    }
    EXPECT_EQ(taken, 255);
    EXPECT_EQ(ring.LineErrors, 0);
    // A few bytes in and out move the indices across 255 -> 0 on later rounds.
    for (int i = 0; i < 100; ++i) ReceiveIntoRing(ring, 'x');
    while (RingHasByte(ring)) EXPECT_EQ(TakeFromRing(ring), 'x');
  }
  // Each round takes 255 + 100 bytes, so three rounds leave the index 1065 - 4 * 256 = 41 places
  // on; finding 0 shows that the reset moved it.
  ResetRing(ring);
  EXPECT_FALSE(RingHasByte(ring));
  EXPECT_EQ(ring.ReadIndex, 0);
}

}  // namespace
