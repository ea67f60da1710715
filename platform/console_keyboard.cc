/*
 * Collects bytes from a descriptor in a raw buffer until DecodeKey can make a key of them. Keys
 * already decoded are returned first, then raw bytes are decoded, and only then is the descriptor
 * read again. An extended key takes two calls: the first returns 0 and queues the scan code for
 * the second.
 */
#include "platform/console_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"
#include "platform/console_keys.h"
#include "platform/end_signals.h"

namespace {

enum class ByteRead { Got, Timeout, End };

// Reads one byte into keyboard.raw, waiting at most timeout_ms (-1: no limit).
// NUL bytes are dropped: 0 is reserved for the extended-key prefix.
ByteRead ReadByte(KeyboardReader& k, int timeout_ms, void (*interrupted)()) {
  // Fixed once, so a signal or a dropped NUL does not lengthen the wait: with 100 ms and a signal
  // after 30, the next poll waits 70.
  long long deadline = timeout_ms < 0 ? -1 : MonotonicMilliseconds() + timeout_ms;
  for (;;) {
    int wait = deadline < 0 ? -1 : static_cast<int>(std::max(0LL, deadline - MonotonicMilliseconds()));
    pollfd p{k.fd, POLLIN, 0};
    int ready = poll(&p, 1, wait);
    if (ready < 0) {
      if (errno != EINTR) break;
      if (interrupted) interrupted();
      // Told to end: no key is waited for any more.
      if (EndSignalled()) return ByteRead::Timeout;
      continue;
    }
    if (ready == 0) return ByteRead::Timeout;
    unsigned char c;
    ssize_t n = read(k.fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (c == 0) continue;
    if (c == 127 && k.delete_is_backspace) c = '\b';
    k.raw += static_cast<char>(c);
    return ByteRead::Got;
  }
  k.ended = true;
  return ByteRead::End;
}

}  // namespace

void OpenKeyboard(KeyboardReader& keyboard, int fd, bool terminal) {
  keyboard = KeyboardReader{};
  keyboard.fd = fd;
  keyboard.delete_is_backspace = terminal;
}

bool KeyboardKeyWaiting(KeyboardReader& k) {
  if (!k.keys.empty() || !k.raw.empty()) return true;
  if (k.fd < 0) return false;
  if (k.ended) return true;
  while (k.raw.empty() && !k.ended) {
    pollfd p{k.fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    // Readable: the read cannot block, so this costs no wait.
    ReadByte(k, 0, nullptr);
  }
  return true;
}

int ReadKeyboardKey(KeyboardReader& k, void (*interrupted)()) {
  if (!k.keys.empty()) {
    int key = k.keys.front();
    k.keys.pop_front();
    return key;
  }
  if (k.fd < 0) return -1;
  for (;;) {
    // Bytes left in raw are still decoded after the input has ended.
    if (k.raw.empty() && (k.ended || ReadByte(k, -1, interrupted) != ByteRead::Got)) return -1;
    DecodedKey key = DecodeKey(k.raw, k.ended);
    if (key.kind == DecodedKey::NeedMore) {
      // After a silence the second decode cannot ask for more, so ESC [ gives 27 now and '[' on
      // the next call.
      if (ReadByte(k, kEscapeDelayMs, interrupted) == ByteRead::Got) continue;
      key = DecodeKey(k.raw, true);
    }
    k.raw.erase(0, key.length);
    if (key.kind == DecodedKey::Byte) return key.code;
    k.keys.push_back(key.code);
    return 0;
  }
}
