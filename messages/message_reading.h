// What the review and the scan share: one message read from the message file
// into the line list, and the lines that introduce a message.
#pragma once

#include "messages/message_file.h"
#include "model/records.h"

// Which records of a message join the list.
enum class LinesTaken { All, FromKnownEmpires };

// Reads records into the (empty) line list until one ends a message or the
// file ends, each placed with InsertLineAfter after its position in the
// message. Returns the last record read, whose Sender, Receiver, Day and
// Deleted stand for the message.
MessageRecord ReadMessage(MessageFile& file, LinesTaken taken);

// Where the message that starts at the file's next record ends, found as
// ReadMessage reads it but without decoding a line: the record after it,
// and the Receiver and Deleted of its last record, which stand for it.
struct MessageSpan {
  size_t End = 0;
  int16_t Receiver = 0;
  bool Deleted = false;
};
MessageSpan FindMessageEnd(const MessageFile& file, LinesTaken taken);

// Passes over that message, appending the lines ReadMessage would take to
// out as AppendMessage writes them for a rebuild, byte for byte, without
// decoding them.
void CopyMessage(MessageFile& file, const MessageSpan& span, LinesTaken taken, Bytes& out);

// The day and " From: " + the sender's name + " ID: " + the sender's number.
void ShowMessageHeader(const MessageRecord& message);
