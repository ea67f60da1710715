/*
 * Passes bytes from receiver to reader in arrival order, each side moving its own index; the
 * overflow bit is set by one side and cleared by the other.
 */
#include "serial/uart_ring.h"

void ResetRing(UartRing& ring) {
  ring.ReadIndex = 0;
  ring.WriteIndex = 0;
  ring.LineErrors = 0;
}

void ReceiveIntoRing(UartRing& ring, uint8_t byte) {
  if (ring.LineErrors != 0) return;
  // With WriteIndex 255 the cast gives 0, so a ReadIndex of 0 means full.
  if (static_cast<uint8_t>(ring.WriteIndex + 1) == ring.ReadIndex) {
    ring.LineErrors |= kLineErrorOverflow;
    return;
  }
  ring.Buffer[ring.WriteIndex] = byte;
  ring.WriteIndex = static_cast<uint8_t>(ring.WriteIndex + 1);
}

bool RingHasByte(const UartRing& ring) { return ring.ReadIndex != ring.WriteIndex; }

uint8_t TakeFromRing(UartRing& ring) {
  uint8_t byte = ring.Buffer[ring.ReadIndex];
  ring.ReadIndex = static_cast<uint8_t>(ring.ReadIndex + 1);
  if (ring.ReadIndex == ring.WriteIndex) ring.LineErrors &= static_cast<uint8_t>(~kLineErrorOverflow);
  return byte;
}
