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
  for (int16_t k = 1; !AtEnd(file); k = static_cast<int16_t>(k < kMaxMessageLines ? k + 1 : k)) {
    record = ReadMessageRecord(file);
    if (taken == LinesTaken::All || FromKnownEmpire(record)) InsertLineAfter(record, k);
    if (record.LastLine) break;
  }
  return record;
}

void ShowMessageHeader(const MessageRecord& message) {
  PrintDay(message.Day);
  PrintLine(" From: " + Hooks.EmpireName(message.Sender) + " ID: " + NumberText(message.Sender));
}
