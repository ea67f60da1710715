// The in-memory list of lines through which every message is composed, read
// and written. There is one list per program; between uses of the message
// system it holds the message in storage. Lines are never given back to the
// heap while the program runs: released lines wait in LinePool for reuse.
#pragma once

#include <cstdint>

#include "model/records.h"

struct MessageLine {
  MessageLine* Next = nullptr;  // none for the last line
  MessageRecord Record;
  int16_t Number = 0;  // valid after RenumberLines
};

struct LineList {
  MessageLine* First = nullptr;
  MessageLine* Last = nullptr;
  int16_t Count = 0;  // the result of the last RenumberLines
};

// Line numbers are 16-bit, so a list holds at most this many lines.
inline constexpr int16_t kMaxMessageLines = 32767;

// Written by the list operations below and by the review and the scan, which
// save and restore First, Last (and the pool) around their own lists.
extern LineList MessageLines;
extern MessageLine* LinePool;

// First, last and the pool become empty; no memory is released.
void ResetMessageLists();

// A line from the pool, else new memory, with its link cleared; none when no
// memory is left.
MessageLine* TakeLine();

// Puts the line at the front of the pool.
void ReleaseLine(MessageLine* line);

// Moves every line of the list to the pool, first to last; the list becomes
// empty, its Count keeps its value until the next RenumberLines.
void ReleaseAllLines();

// Numbers the lines 1, 2, 3 ... from the first and sets Count.
void RenumberLines();

// The first line whose number is not below n; none when every number is.
MessageLine* FindLine(int16_t n);

// Renumbers, then places a copy of the record: as the only line of an empty
// list, in front when n < 1, at the end when n >= Count, else behind line n.
// Does not renumber afterwards. False, with the list unchanged, when the list
// is full or no memory is left for the line.
bool InsertLineAfter(const MessageRecord& record, int16_t n);

// Sets Receiver to id on every line, numbering the lines again.
void SetAddressee(int16_t id);
