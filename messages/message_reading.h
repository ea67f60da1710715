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

// The day and " From: " + the sender's name + " ID: " + the sender's number.
void ShowMessageHeader(const MessageRecord& message);
