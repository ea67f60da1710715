// Files as runs of fixed-size records, turned into records and back. Only
// whole records count: a partial record at the end of a file (left by an
// interrupted write of some other program) is not read.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/game_change.h"
#include "model/record_layouts.h"
#include "platform/files.h"

template <typename Record>
size_t WholeRecordCount(const Bytes& bytes) {
  return bytes.size() / kRecordSize<Record>;
}

template <typename Record>
std::vector<Record> DecodeRecords(const Bytes& bytes) {
  std::vector<Record> records(WholeRecordCount<Record>(bytes));
  for (size_t k = 0; k < records.size(); ++k) {
    DecodeRecord(bytes.data() + k * kRecordSize<Record>, &records[k]);
  }
  return records;
}

template <typename Record>
void AppendEncoded(Bytes& bytes, const Record& record) {
  bytes.resize(bytes.size() + kRecordSize<Record>);
  EncodeRecord(bytes.data() + bytes.size() - kRecordSize<Record>, record);
}

// Drops a partial record from the end, so that what follows is aligned.
template <typename Record>
void TrimToWholeRecords(Bytes& bytes) {
  bytes.resize(WholeRecordCount<Record>(bytes) * kRecordSize<Record>);
}

// Writes records 1 to count of an array indexed from 1 (the in-memory data
// base and sorted lists) as the whole file, inside a change to the game.
template <typename Record, size_t N>
void WriteRecordArray(const std::string& name, const std::array<Record, N>& array, int count) {
  RequireGameChange("a data base written");
  Bytes bytes;
  bytes.reserve(static_cast<size_t>(count) * kRecordSize<Record>);
  for (int k = 1; k <= count; ++k) AppendEncoded(bytes, array[k]);
  WriteWholeFile(name, bytes);
}
