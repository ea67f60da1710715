/*
 * Stores messages as runs of fixed-size line records and finds, adds, marks and drops them. Sends
 * and deletions load the whole records, edit the bytes in memory and write the file back; rebuilds
 * and purges fill a second file and rotate it into place. Walks share the cursor in MessageFile, a
 * snapshot that does not see later writes. Functions that write message data call
 * RequireGameChange first, and one program-wide watch remembers what the last check for new mail
 * saw.
 */
#include "messages/message_file.h"

#include <algorithm>
#include <set>
#include <utility>

#include "messages/message_lines.h"
#include "model/coding.h"
#include "model/file_names.h"
#include "model/file_rotation.h"
#include "model/game_change.h"
#include "model/record_file.h"
#include "model/record_layouts.h"

namespace {

constexpr size_t kLineSize = message_layout::kSize;

void RecoverMessageRotation() {
  RecoverRotation(FileNames.MessageFileName, FileNames.NewMessageFileName,
                  FileNames.OldMessageFileName);
}

// The whole records of the current message file.
Bytes ReadMessageRecords() {
  RecoverMessageRotation();
  Bytes bytes = ReadWholeFile(FileNames.MessageFileName);
  TrimToWholeRecords<MessageRecord>(bytes);
  return bytes;
}

uint8_t* RecordAt(Bytes& bytes, size_t k) { return bytes.data() + k * kLineSize; }
const uint8_t* RecordAt(const Bytes& bytes, size_t k) { return bytes.data() + k * kLineSize; }

}  // namespace

// The list's lines as records, flagged as the first and last of one message.
Bytes EncodeListedMessage(bool sending) {
  Bytes bytes;
  for (const MessageLine* line = MessageLines.First; line; line = line->Next) {
    MessageRecord record = line->Record;
    record.FirstLine = line == MessageLines.First;
    record.LastLine = line->Next == nullptr;
    if (sending) record.Deleted = false;
    AppendEncoded(bytes, record);
  }
  return bytes;
}

void AppendMessage(const std::string& target) {
  if (!MessageLines.First) return;
  RequireGameChange("a message written");
  const bool sending = target == FileNames.MessageFileName;
  Bytes message = EncodeListedMessage(sending);
  if (!sending) {
    // The new file becomes current only once its rebuild is complete.
    AppendToFile(target, message);
    return;
  }
  Bytes bytes = ReadMessageRecords();
  // Closes a message that was cut short: with 5 records held, record 4 gets the flag. It is set in
  // the loaded copy, so it goes out in the same write as the new lines.
  if (!bytes.empty()) EncodeBool(RecordAt(bytes, bytes.size() / kLineSize - 1) +
                                     message_layout::kLastLine, true);
  bytes.insert(bytes.end(), message.begin(), message.end());
  WriteWholeFile(FileNames.MessageFileName, bytes);
}

bool HasUndeletedMessage(int16_t id) {
  const Bytes bytes = ReadMessageRecords();
  for (size_t k = 0; k < bytes.size() / kLineSize; ++k) {
    const uint8_t* record = RecordAt(bytes, k);
    if (DecodeI16(record + message_layout::kReceiver) == id &&
        record[message_layout::kDeleted] == 0) {
      return true;
    }
  }
  return false;
}

void BeginMessageRebuild() {
  RequireGameChange("a message rebuild");
  // After a rotation this file holds the previous generation, and AppendMessage adds to its end,
  // so it must start empty.
  WriteWholeFile(FileNames.NewMessageFileName, Bytes{});
}

void FinishMessageRebuild() {
  RotateFiles(FileNames.MessageFileName, FileNames.NewMessageFileName,
              FileNames.OldMessageFileName);
}

void RebuildMessageFile(const Bytes& records) {
  RequireGameChange("a message rebuild");
  WriteWholeFile(FileNames.NewMessageFileName, records);
  FinishMessageRebuild();
}

// A few records at a time from the file into the new one, so that the purge
// holds a few kilobytes whatever the size of the file. The pass takes the
// whole records the file held when it began.
void PurgeDeletedMessages() {
  constexpr size_t kLinesAtATime = 256;
  RequireGameChange("a message rebuild");
  RecoverMessageRotation();
  FileReader file = OpenFileReader(FileNames.MessageFileName);
  // The division leaves out a partial record at the end: 250 bytes count as 2 records of 108.
  size_t left = static_cast<size_t>(FileSize(FileNames.MessageFileName)) / kLineSize;
  FileWriter kept = CreateFileWriter(FileNames.NewMessageFileName);
  Bytes chunk(kLinesAtATime * kLineSize);
  while (left > 0) {
    const size_t got = ReadFromFile(file, chunk.data(), std::min(left, kLinesAtATime) * kLineSize) / kLineSize;
    if (got == 0) break;
    size_t end = 0;  // the kept records, moved to the front of the chunk
    for (size_t k = 0; k < got; ++k) {
      const uint8_t* record = RecordAt(chunk, k);
      if (record[message_layout::kDeleted] != 0) continue;
      // Until the first dropped record, source and target are the same place and nothing needs
      // copying. Afterwards the target lies at least one record lower, so the ranges never
      // overlap: with record 1 deleted, record 2 moves from byte 216 to 108.
      if (end != k * kLineSize) std::copy(record, record + kLineSize, chunk.data() + end);
      end += kLineSize;
    }
    WriteToFile(kept, chunk.data(), end);
    left -= got;
  }
  CloseFileReader(file);
  FinishFileWriter(kept);
  FinishMessageRebuild();
}

MessageFile OpenMessageFile() { return MessageFile{FileNames.MessageFileName, ReadMessageRecords()}; }

bool AtEnd(const MessageFile& file) { return file.next >= MessageRecordCount(file); }

size_t MessageRecordCount(const MessageFile& file) { return file.data.size() / kLineSize; }

// At the end it gives a default record and leaves the cursor alone, so callers must test AtEnd
// first.
MessageRecord ReadMessageRecord(MessageFile& file) {
  MessageRecord record;
  if (AtEnd(file)) return record;
  DecodeRecord(RecordAt(file.data, file.next++), &record);
  return record;
}

MessageRecord ReadMessageHeader(MessageFile& file) {
  using namespace message_layout;
  MessageRecord record;
  if (AtEnd(file)) return record;
  const uint8_t* at = RecordAt(file.data, file.next++);
  record.Sender = DecodeI16(at + kSender);
  record.Receiver = DecodeI16(at + kReceiver);
  record.Day = DecodeI16(at + kDay);
  record.FirstLine = DecodeBool(at + kFirstLine);
  record.LastLine = DecodeBool(at + kLastLine);
  record.Deleted = DecodeBool(at + kDeleted);
  return record;
}

const uint8_t* MessageRecordBytes(const MessageFile& file, size_t k) { return RecordAt(file.data, k); }

void AppendKeptLine(Bytes& out, const uint8_t* record, bool first, bool last) {
  using namespace message_layout;
  out.insert(out.end(), record, record + kLineSize);
  // Taken only after the insert, which may reallocate out; for the same reason record must not
  // point into out.
  uint8_t* at = out.data() + out.size() - kLineSize;
  EncodeBool(at + kFirstLine, first);
  EncodeBool(at + kLastLine, last);
  EncodeBool(at + kDeleted, DecodeBool(at + kDeleted));
  // The stored length may exceed the text field: 90 becomes 75 with nothing left to clear, while
  // 10 leaves 65 bytes to zero.
  const uint8_t length = std::min<uint8_t>(at[kText], kTextMax);
  at[kText] = length;
  std::fill(at + kText + 1 + length, at + kText + 1 + kTextMax, 0);
}

// The whole snapshot is written back, so it must have been read within the same game change, or
// records added since would be lost.
void MarkMessageLinesDeleted(MessageFile& file, size_t first, size_t count) {
  const size_t end = std::min(first + count, MessageRecordCount(file));
  for (size_t k = first; k < end; ++k) {
    EncodeBool(RecordAt(file.data, k) + message_layout::kDeleted, true);
  }
  RequireGameChange("a message deleted");
  WriteWholeFile(file.name, file.data);
}

int MarkMessagesToDeleted(int16_t id) {
  MessageFile file = OpenMessageFile();
  int messages = 0;
  // Kept apart from the count: a run lacking its last-line flag adds nothing to messages but still
  // has to be written.
  bool changed = false;
  for (size_t k = 0; k < MessageRecordCount(file); ++k) {
    uint8_t* record = RecordAt(file.data, k);
    if (DecodeI16(record + message_layout::kReceiver) != id ||
        record[message_layout::kDeleted] != 0) {
      continue;
    }
    EncodeBool(record + message_layout::kDeleted, true);
    changed = true;
    if (record[message_layout::kLastLine] != 0) ++messages;
  }
  if (!changed) return messages;
  RequireGameChange("messages deleted");
  WriteWholeFile(file.name, file.data);
  return messages;
}

bool FindMessageRecords(const MessageFile& file, const Bytes& records, size_t hint, size_t* first) {
  const size_t count = records.size() / kLineSize;
  const size_t total = MessageRecordCount(file);
  if (count == 0 || count > total) return false;
  auto matches_at = [&](size_t k) {
    // The deleted flag is compared too, so a message marked deleted since no longer matches a copy
    // read before that.
    return std::equal(records.begin(), records.end(), RecordAt(file.data, k));
  };
  if (hint + count <= total && matches_at(hint)) {
    *first = hint;
    return true;
  }
  // The first of several identical runs wins. With 10 records and 3 sought, the last place tried
  // is 7.
  for (size_t k = 0; k + count <= total; ++k) {
    if (matches_at(k)) {
      *first = k;
      return true;
    }
  }
  return false;
}

namespace {

// A message told apart from others by what its reader sees of it: sender,
// day and text (a review's rebuild sets the line flags anew).
using MessageKey = std::string;

// The state at the last check; until counted is set there is nothing to compare with. A multiset,
// because two identical messages must count as two.
struct MessageWatch {
  bool counted = false;
  FileStamp stamp;
  std::multiset<MessageKey> messages;
};

MessageWatch watch;

// Joins the lines of a message into one key until a last-line flag or the end of the file. The
// receiver, sender and deleted flag of the final line decide for the whole message.
std::multiset<MessageKey> MessagesFromOthers(int16_t id) {
  std::multiset<MessageKey> messages;
  MessageFile file = OpenMessageFile();
  MessageKey key;
  while (!AtEnd(file)) {
    const MessageRecord line = ReadMessageRecord(file);
    key += std::to_string(line.Sender) + "/" + std::to_string(line.Day) + "/" + line.Text + "\n";
    if (!line.LastLine && !AtEnd(file)) continue;
    if (line.Receiver == id && line.Sender != id && !line.Deleted) messages.insert(key);
    key.clear();
  }
  return messages;
}

}  // namespace

bool NewMessageFromOthers(int16_t id) {
  // Taken before the file is read, so that a write landing in between leaves an older stamp here
  // and the next call counts again.
  const FileStamp stamp = StampOf(FileNames.MessageFileName);
  if (watch.counted && stamp == watch.stamp) return false;
  std::multiset<MessageKey> messages = MessagesFromOthers(id);
  bool more = false;
  if (watch.counted) {
    std::multiset<MessageKey> earlier = watch.messages;
    for (const MessageKey& key : messages) {
      auto seen = earlier.find(key);
      if (seen == earlier.end()) {
        more = true;
        break;
      }
      // An earlier copy accounts for one present copy only: one before and two now means a new
      // message. Messages that have gone are ignored.
      earlier.erase(seen);
    }
  }
  watch = {true, stamp, std::move(messages)};
  return more;
}
