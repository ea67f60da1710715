// The message files: korvam.dat holds every current message as a run of
// consecutive 108-byte line records, in the order they were written;
// korvam.dnw is built by a rebuild or purge and afterwards holds the previous
// generation. Only whole records count: a partial record at the end of a file
// is never read and is dropped by the next operation that writes the file.
// Every operation on korvam.dat first completes or undoes a rotation that an
// earlier run left unfinished. A missing korvam.dat is a fatal file error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/records.h"
#include "platform/files.h"

// Writes every line of MessageLines, first to last, at the end of the target:
// the message file (sending; Deleted 0 on every line) or the new message file
// (a rebuild; each line keeps its Deleted). FirstLine is set on the first
// line only, LastLine on the last only. An empty list writes nothing. The
// message file is rewritten whole, so a send is never left half-written; a
// message file whose last message was cut short (no LastLine) gets its last
// line marked first, so the new message is never read as part of it.
void AppendMessage(const std::string& target);

// The lines of MessageLines as AppendMessage writes them: FirstLine on the
// first only, LastLine on the last only, Deleted 0 on every line when
// sending, else as each line holds it.
Bytes EncodeListedMessage(bool sending);

// Whether some record is addressed to id and not deleted.
bool HasUndeletedMessage(int16_t id);

// A rebuild: the new message file is created empty, the kept messages are
// appended to it, and FinishMessageRebuild makes it current with RotateFiles.
void BeginMessageRebuild();
void FinishMessageRebuild();
// The whole rebuild at once: the new message file holds the records, then
// becomes current. A rebuild that waits for the caller collects its records
// first, so a hang-up meanwhile leaves both files as they were.
void RebuildMessageFile(const Bytes& records);

// Copies every record whose Deleted is 0, byte for byte and in order, into a
// new message file and makes it current: korvam.dnw then holds the file as it
// was. Nothing but Deleted is looked at.
void PurgeDeletedMessages();

// korvam.dat read for a walk through its records, one at a time.
struct MessageFile {
  std::string name;
  Bytes data;          // the file's whole records
  size_t next = 0;     // the record ReadMessageRecord gives next, from 0
};

MessageFile OpenMessageFile();
bool AtEnd(const MessageFile& file);
size_t MessageRecordCount(const MessageFile& file);
MessageRecord ReadMessageRecord(MessageFile& file);
// ReadMessageRecord without the text and the reserved bytes: Sender,
// Receiver, Day and the three flags, for a walk that shows no line.
MessageRecord ReadMessageHeader(MessageFile& file);
// The raw bytes of record k (from 0) of the file.
const uint8_t* MessageRecordBytes(const MessageFile& file, size_t k);

// Appends the record as AppendMessage writes a line that the review keeps:
// what decoding and encoding it again would give (its flags 0 or 1, its text
// cut to 75 characters with the bytes after the text zeroed, the reserved
// bytes as they are), with the given first-line and last-line flags.
void AppendKeptLine(Bytes& out, const uint8_t* record, bool first, bool last);

// Sets Deleted on count records from record first (from 0), nothing else,
// and writes the file at once.
void MarkMessageLinesDeleted(MessageFile& file, size_t first, size_t count);

// Sets Deleted on every record addressed to id that is not deleted yet and
// writes the file once; the result is the number of those records that end a
// message (LastLine).
int MarkMessagesToDeleted(int16_t id);

// Where a message read earlier (its records, byte for byte) is in the file
// now: another node's send, review or purge may have moved it. The place it
// had (hint) is looked at first. False when it is no longer in the file.
bool FindMessageRecords(const MessageFile& file, const Bytes& records, size_t hint, size_t* first);

// Whether a message to id from another player, not deleted, is in the file
// that was not at the last call (the first call only takes note of them).
// Cheap while the message file is unchanged.
bool NewMessageFromOthers(int16_t id);
