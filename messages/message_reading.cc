#include "messages/message_reading.h"

#include "door/hooks.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "messages/message_lines.h"
#include "model/coding.h"
#include "model/record_layouts.h"

namespace {

// Lines of empires that the game does not have are dropped.
bool FromKnownEmpires(int16_t sender, int16_t receiver) {
  const int16_t count = Hooks.EmpireCount();
  return sender >= 1 && sender <= count && receiver >= 0 && receiver <= count;
}

bool FromKnownEmpire(const MessageRecord& record) { return FromKnownEmpires(record.Sender, record.Receiver); }

bool Taken(const uint8_t* record, LinesTaken taken) {
  return taken == LinesTaken::All || FromKnownEmpires(DecodeI16(record + message_layout::kSender),
                                                      DecodeI16(record + message_layout::kReceiver));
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

MessageSpan FindMessageEnd(const MessageFile& file, LinesTaken taken) {
  using namespace message_layout;
  MessageSpan span{file.next, 0, false};
  int16_t held = 0;  // as ReadMessage counts the lines its list holds
  while (span.End < MessageRecordCount(file) && held < kMaxMessageLines) {
    const uint8_t* record = MessageRecordBytes(file, span.End++);
    span.Receiver = DecodeI16(record + kReceiver);
    span.Deleted = DecodeBool(record + kDeleted);
    if (Taken(record, taken)) ++held;
    if (DecodeBool(record + kLastLine)) break;
  }
  return span;
}

void CopyMessage(MessageFile& file, const MessageSpan& span, LinesTaken taken, Bytes& out) {
  size_t last = span.End;  // the last line taken
  for (size_t k = file.next; k < span.End; ++k) {
    if (Taken(MessageRecordBytes(file, k), taken)) last = k;
  }
  bool first = true;
  for (size_t k = file.next; k < span.End; ++k) {
    const uint8_t* record = MessageRecordBytes(file, k);
    if (!Taken(record, taken)) continue;
    AppendKeptLine(out, record, first, k == last);
    first = false;
  }
  file.next = span.End;
}

void ShowMessageHeader(const MessageRecord& message) {
  PrintDay(message.Day);
  PrintLine(" From: " + Hooks.EmpireName(message.Sender) + " ID: " + NumberText(message.Sender));
}
