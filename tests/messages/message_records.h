// Messages as they lie in korvam.dat, built line by line for the tests of
// the message system, the player program and the fault runs, and compared
// field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/records.h"

// A line of a message as it lies in the file.
inline MessageRecord MessageLineOf(int16_t sender, int16_t receiver, const std::string& text,
                                   bool first, bool last, bool deleted = false, int16_t day = 7) {
  MessageRecord record;
  record.Sender = sender;
  record.Receiver = receiver;
  record.Day = day;
  record.FirstLine = first;
  record.LastLine = last;
  record.Deleted = deleted;
  record.Text = text;
  return record;
}

// A whole message of the given lines, flagged first to last.
inline std::vector<MessageRecord> MessageOf(int16_t sender, int16_t receiver,
                                            const std::vector<std::string>& lines,
                                            bool deleted = false, int16_t day = 7) {
  std::vector<MessageRecord> records;
  for (size_t n = 0; n < lines.size(); ++n) {
    records.push_back(MessageLineOf(sender, receiver, lines[n], n == 0, n + 1 == lines.size(), deleted, day));
  }
  return records;
}

inline std::vector<MessageRecord> Concat(std::initializer_list<std::vector<MessageRecord>> parts) {
  std::vector<MessageRecord> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Field by field, so a failure names the field.
inline void ExpectSameRecords(const std::vector<MessageRecord>& actual,
                              const std::vector<MessageRecord>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t k = 0; k < actual.size(); ++k) {
    SCOPED_TRACE("record " + std::to_string(k + 1));
    EXPECT_EQ(actual[k].Sender, expected[k].Sender);
    EXPECT_EQ(actual[k].Receiver, expected[k].Receiver);
    EXPECT_EQ(actual[k].Day, expected[k].Day);
    EXPECT_EQ(actual[k].FirstLine, expected[k].FirstLine);
    EXPECT_EQ(actual[k].LastLine, expected[k].LastLine);
    EXPECT_EQ(actual[k].Deleted, expected[k].Deleted);
    EXPECT_EQ(actual[k].Text, expected[k].Text);
  }
}
