#include "messages/message_reading.h"

#include "door/hooks.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "messages/message_lines.h"

namespace {

// Lines of empires that the game does not have are dropped.
bool FromKnownEmpire(const MessageRecord& record) {
  const int16_t count = Hooks.EmpireCount();
  return record.Sender >= 1 && record.Sender <= count && record.Receiver >= 0 &&
         record.Receiver <= count;
}

}  // namespace

MessageRecord ReadMessage(MessageFile& file, LinesTaken taken) {
  MessageRecord record;
  int16_t position = 0;  // of the record in the message, counting dropped ones
  // A run of records without an end longer than a list holds (a damaged
  // file) is taken as several messages, so that no record is lost.
  int16_t held = 0;
  while (!AtEnd(file) && held < kMaxMessageLines) {
    record = ReadMessageRecord(file);
    if (position < kMaxMessageLines) ++position;
    if ((taken == LinesTaken::All || FromKnownEmpire(record)) && InsertLineAfter(record, position)) ++held;
    if (record.LastLine) break;
  }
  return record;
}

void ShowMessageHeader(const MessageRecord& message) {
  PrintDay(message.Day);
  PrintLine(" From: " + Hooks.EmpireName(message.Sender) + " ID: " + NumberText(message.Sender));
}
