// The UART family's receive buffer: 256 bytes with 8-bit read and write
// indices that wrap from 255 to 0. Empty when the indices are equal, full when
// the write index is one behind the read index, so it holds at most 255 bytes.
// A byte that finds it full is lost and sets the overflow bit; while that bit
// is set nothing is stored, until the program has read the ring empty.
#pragma once

#include <cstdint>

inline constexpr uint8_t kLineErrorOverflow = 0x02;

struct UartRing {
  uint8_t Buffer[256] = {};
  uint8_t ReadIndex = 0;   // written only by the reading side
  uint8_t WriteIndex = 0;  // written only by the receiving side
  uint8_t LineErrors = 0;  // bit 1: overflow
};

void ResetRing(UartRing& ring);
// The receiving side: stores one byte or records the overflow.
void ReceiveIntoRing(UartRing& ring, uint8_t byte);
bool RingHasByte(const UartRing& ring);
// Takes the byte at the read index; the ring must not be empty. Reading the
// last byte clears the overflow bit, so reception resumes.
uint8_t TakeFromRing(UartRing& ring);
