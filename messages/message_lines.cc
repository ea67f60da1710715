/*
 * Keeps the message in hand as a singly linked list and recycles its lines through LinePool, a
 * stack that uses the same Next field. TakeLine draws on the pool before it allocates, and the
 * release functions push lines back. Insertion leaves Number and Count stale until RenumberLines
 * runs.
 */
#include "messages/message_lines.h"

#include <deque>
#include <new>

LineList MessageLines;
MessageLine* LinePool = nullptr;

namespace {

// Owns every line ever taken, so that lines dropped by ResetMessageLists stay
// allocated (and are not leaks) for the rest of the run. A deque keeps the
// addresses of its elements when it grows.
std::deque<MessageLine>& LineStore() {
  static std::deque<MessageLine> store;
  return store;
}

}  // namespace

void ResetMessageLists() {
  MessageLines.First = nullptr;
  MessageLines.Last = nullptr;
  LinePool = nullptr;
}

MessageLine* TakeLine() {
  MessageLine* line = LinePool;
  if (line) {
    LinePool = line->Next;
  } else {
    try {
      line = &LineStore().emplace_back();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  // A reused line still has its old Record and Number; InsertLineAfter overwrites the Record.
  line->Next = nullptr;
  return line;
}

void ReleaseLine(MessageLine* line) {
  line->Next = LinePool;
  LinePool = line;
}

void ReleaseAllLines() {
  MessageLine* line = MessageLines.First;
  while (line) {
    // Read before ReleaseLine, which redirects Next into the pool.
    MessageLine* next = line->Next;
    ReleaseLine(line);
    line = next;
  }
  MessageLines.First = nullptr;
  MessageLines.Last = nullptr;
}

void RenumberLines() {
  int16_t number = 0;
  for (MessageLine* line = MessageLines.First; line; line = line->Next) line->Number = ++number;
  MessageLines.Count = number;
}

MessageLine* FindLine(int16_t n) {
  MessageLine* line = MessageLines.First;
  while (line && line->Number < n) line = line->Next;
  return line;
}

bool InsertLineAfter(const MessageRecord& record, int16_t n) {
  RenumberLines();
  // Checked before TakeLine, so a refusal takes nothing from the pool.
  if (MessageLines.Count >= kMaxMessageLines) return false;
  MessageLine* line = TakeLine();
  if (!line) return false;
  line->Record = record;
  if (!MessageLines.First) {
    MessageLines.First = line;
    MessageLines.Last = line;
  } else if (n < 1) {
    line->Next = MessageLines.First;
    MessageLines.First = line;
  } else if (n >= MessageLines.Count) {
    MessageLines.Last->Next = line;
    MessageLines.Last = line;
  } else {
    // Here n is at least 1 and below Count, so the line exists and has a successor, and Last need
    // not change.
    MessageLine* before = FindLine(n);
    line->Next = before->Next;
    before->Next = line;
  }
  return true;
}

void SetAddressee(int16_t id) {
  int16_t number = 0;
  for (MessageLine* line = MessageLines.First; line; line = line->Next) {
    line->Number = ++number;
    line->Record.Receiver = id;
  }
  MessageLines.Count = number;
}
