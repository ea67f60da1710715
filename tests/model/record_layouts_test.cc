/*
 * Pins the byte layout of the fixed-size game records. Expected bytes are assembled by hand
 * through Builder, decoded into a struct whose fields are checked one at a time, then encoded
 * again and compared with the same bytes. The hand-written side matters: an encoder and a decoder
 * that shared a wrong offset would pass a plain round trip, but not these comparisons. Further
 * tests cover reserved bytes, length bytes beyond a field's maximum and text too long for its
 * field.
 */
#include "model/record_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"

namespace {

// Builders for hand-written records: each piece is spelled out byte by byte.
struct Builder {
  Bytes bytes;
  // Words are stored low byte first and negatives in two's complement: -300 is 0xFED4 and becomes
  // D4 FE. Like the other steps it returns the builder, so that a record reads as one chain in
  // file order.
  Builder& I16(int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    return *this;
  }
  Builder& Byte(uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  Builder& Fill(size_t count, uint8_t value = 0) {
    bytes.insert(bytes.end(), count, value);
    return *this;
  }
  // A string[max] field: length byte, the characters, zeros behind them.
  Builder& Str(const std::string& text, size_t max) {
    // The text must not be longer than max: the subtraction below is unsigned and would wrap to a
    // huge fill count. The field takes max + 1 bytes whatever the text, so "HR" with max 2 takes
    // 3.
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return Fill(max - text.size());
  }
};

template <typename Record>
Bytes Encoded(const Record& record) {
  // The buffer starts as 0xEE rather than zero, so a byte that the encoder skips shows up in the
  // comparison instead of passing for a written zero.
  Bytes bytes(kRecordSize<Record>, 0xEE);
  EncodeRecord(bytes.data(), record);
  return bytes;
}

template <typename Record>
Record Decoded(const Bytes& bytes) {
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be used
  // in a function that returns a record.
  EXPECT_EQ(bytes.size(), kRecordSize<Record>);
  Record record;
  DecodeRecord(bytes.data(), &record);
  return record;
}

// Offsets follow from the pieces: the number at 0, Name at 2, PlayerName at 2 + 41 = 43, reserved
// bytes from 84 to 89, days from 90, flags from 96, colours from 101, reserved bytes from 111 to
// 174, and six words from 175 to the end at 187. Other tests patch bytes at these offsets, so a
// change here must be carried over to them.
Bytes EmpireBytes() {
  return Builder{}
      .I16(3)
      .Str("Zorg", 40)
      .Str("Ann Lee", 40)
      .Fill(6)
      .I16(12).I16(-1).I16(0x1234)
      .Byte(0).Byte(1).Byte(0).Byte(1).Byte(1)
      .I16(12).I16(14).I16(7).I16(11).I16(15)
      .Fill(64)
      .I16(4).I16(37).I16(-300).I16(11).I16(132).I16(-1)
      .bytes;
}

}  // namespace

TEST(RecordLayoutsTest, EmpireRecordGoldenBytes) {
  const Bytes bytes = EmpireBytes();
  ASSERT_EQ(bytes.size(), 187u);
  EmpireRecord e = Decoded<EmpireRecord>(bytes);
  EXPECT_EQ(e.EmpireNumber, 3);
  EXPECT_EQ(e.Name, "Zorg");
  EXPECT_EQ(e.PlayerName, "Ann Lee");
  EXPECT_EQ(e.LastDayOn, 12);
  EXPECT_EQ(e.DayJoined, -1);
  // Two different bytes, 34 12 in the record, so swapped byte order would give 0x3412 and fail.
  EXPECT_EQ(e.DayDied, 0x1234);
  EXPECT_FALSE(e.SlotFree);
  EXPECT_TRUE(e.Dead);
  EXPECT_FALSE(e.Winner);
  EXPECT_TRUE(e.ExpertMode);
  EXPECT_TRUE(e.AnsiMode);
  EXPECT_EQ(e.Colours, (std::array<int16_t, 5>{12, 14, 7, 11, 15}));
  EXPECT_EQ(e.PlanetsOwned, 4);
  EXPECT_EQ(e.DailyProduction, 37);
  EXPECT_EQ(e.ShipsAvailable, -300);
  EXPECT_EQ(e.ViewWidth, 11);
  EXPECT_EQ(e.MapWidth, 132);
  EXPECT_EQ(e.Reserved185, -1);
  EXPECT_EQ(Encoded(e), bytes);
}

// The two ranges are the filler behind PlayerName and the 64 bytes behind the colours.
// EmpireRecord does not carry their content, so garbage read there comes back as zeros and the
// result equals the undamaged record.
TEST(RecordLayoutsTest, EmpireReservedBytesAreWrittenAsZeros) {
  Bytes bytes = EmpireBytes();
  for (size_t k = 84; k < 90; ++k) bytes[k] = 0xAA;
  for (size_t k = 111; k < 175; ++k) bytes[k] = 0xBB;
  EXPECT_EQ(Encoded(Decoded<EmpireRecord>(bytes)), EmpireBytes());
}

TEST(RecordLayoutsTest, PlanetRecordGoldenBytes) {
  // Id takes 3 bytes, the two coordinates 4, Name 41, the four words 8 and the flags 3, which
  // makes 59. The last word therefore starts at 54.
  const Bytes bytes = Builder{}
                          .Str("HR", 2)
                          .I16(17).I16(2)
                          .Str("New Terra", 40)
                          .I16(5).I16(15).I16(1000).I16(-1)
                          .Byte(0).Byte(1).Byte(1)
                          .bytes;
  ASSERT_EQ(bytes.size(), 59u);
  PlanetRecord p = Decoded<PlanetRecord>(bytes);
  EXPECT_EQ(p.Id, "HR");
  EXPECT_EQ(p.X, 17);
  EXPECT_EQ(p.Y, 2);
  EXPECT_EQ(p.Name, "New Terra");
  EXPECT_EQ(p.Owner, 5);
  EXPECT_EQ(p.Production, 15);
  EXPECT_EQ(p.Ships, 1000);
  EXPECT_EQ(p.Reserved54, -1);
  EXPECT_FALSE(p.Unowned);
  EXPECT_TRUE(p.Unnamed);
  EXPECT_TRUE(p.Plagued);
  EXPECT_EQ(Encoded(p), bytes);
}

TEST(RecordLayoutsTest, SortEntriesGoldenBytes) {
  const Bytes planet = Builder{}.Str("BA", 2).I16(300).I16(-2).bytes;
  PlanetSortEntry p = Decoded<PlanetSortEntry>(planet);
  EXPECT_EQ(p.Id, "BA");
  EXPECT_EQ(p.X, 300);
  EXPECT_EQ(p.Y, -2);
  EXPECT_EQ(Encoded(p), planet);

  // The six words differ except for the first and fifth, which both hold 7, so most swaps of two
  // words would be noticed. 0x7FFF is the largest value a signed word can hold.
  const Bytes empire = Builder{}.I16(7).I16(2).I16(100).I16(0x7FFF).I16(7).I16(-7).bytes;
  EmpireSortEntry e = Decoded<EmpireSortEntry>(empire);
  EXPECT_EQ(e.ByNumber, 7);
  EXPECT_EQ(e.ByShips, 2);
  EXPECT_EQ(e.ByProduction, 100);
  EXPECT_EQ(e.ByPlanets, 0x7FFF);
  EXPECT_EQ(e.Reserved8, 7);
  EXPECT_EQ(e.Reserved10, -7);
  EXPECT_EQ(Encoded(e), empire);
}

TEST(RecordLayoutsTest, OrderRecordGoldenBytes) {
  // The last byte has no field checked below; only the comparison of the re-encoded bytes covers
  // it, and it must come back as zero.
  const Bytes bytes = Builder{}
                          .I16(2).I16(9)
                          .Str("AA", 2).Str("CZ", 2)
                          .I16(250).I16(3).I16(6)
                          .Byte(1).Byte(0)
                          .bytes;
  ASSERT_EQ(bytes.size(), 18u);
  OrderRecord o = Decoded<OrderRecord>(bytes);
  EXPECT_EQ(o.Sequence, 2);
  EXPECT_EQ(o.FleetOwner, 9);
  EXPECT_EQ(o.From, "AA");
  EXPECT_EQ(o.To, "CZ");
  EXPECT_EQ(o.FleetShips, 250);
  EXPECT_EQ(o.DaysLeft, 3);
  EXPECT_EQ(o.TravelDays, 6);
  EXPECT_TRUE(o.Contaminated);
  EXPECT_EQ(Encoded(o), bytes);
}

TEST(RecordLayoutsTest, ResultRecordGoldenBytes) {
  // The flag and the outcome are single bytes between words, so the words behind them start at the
  // odd offset 11. Writing the outcome as a plain 4 also pins the numeric value of kReinforced,
  // which must not change while files hold it.
  const Bytes bytes = Builder{}
                          .I16(-3).I16(5)
                          .Str("BC", 2)
                          .I16(40).Byte(1).Byte(4)
                          .I16(12).I16(52).I16(31)
                          .Fill(2)
                          .bytes;
  ASSERT_EQ(bytes.size(), 19u);
  ResultRecord r = Decoded<ResultRecord>(bytes);
  EXPECT_EQ(r.Attacker, -3);
  EXPECT_EQ(r.Defender, 5);
  EXPECT_EQ(r.Planet, "BC");
  EXPECT_EQ(r.ArrivingShips, 40);
  EXPECT_TRUE(r.Contaminated);
  EXPECT_EQ(r.Outcome, kReinforced);
  EXPECT_EQ(r.DefendingShips, 12);
  EXPECT_EQ(r.ShipsAfter, 52);
  EXPECT_EQ(r.Day, 31);
  EXPECT_EQ(Encoded(r), bytes);
}

TEST(RecordLayoutsTest, MessageRecordGoldenBytesKeepTheReservedBytes) {
  // The six bytes behind the day and the 17 at the end are nonzero on purpose. Unlike the filler
  // of an empire record they must survive decoding and encoding, which the comparison of the whole
  // record proves.
  const Bytes bytes = Builder{}
                          .I16(4).I16(11).I16(-2)
                          .Byte(1).Byte(2).Byte(3).Byte(4).Byte(5).Byte(6)
                          .Byte(1).Byte(0).Byte(1)
                          .Str("Hello there", 75)
                          .Fill(17, 0x5A)
                          .bytes;
  ASSERT_EQ(bytes.size(), 108u);
  MessageRecord m = Decoded<MessageRecord>(bytes);
  EXPECT_EQ(m.Sender, 4);
  EXPECT_EQ(m.Receiver, 11);
  EXPECT_EQ(m.Day, -2);
  EXPECT_TRUE(m.FirstLine);
  EXPECT_FALSE(m.LastLine);
  EXPECT_TRUE(m.Deleted);
  EXPECT_EQ(m.Text, "Hello there");
  EXPECT_EQ(Encoded(m), bytes);
}

// A length byte beyond the field's maximum is clamped to it; the re-encoded
// field then carries the clamped length.
TEST(RecordLayoutsTest, EmpireEventGoldenBytes) {
  // The kind takes one byte, so Planet starts at the odd offset 5 and Count at 8, ending the
  // record at 10.
  const Bytes bytes = Builder{}.I16(12).I16(300).Byte(kPlagueTook).Str("CZ", 2).I16(-2).bytes;
  ASSERT_EQ(bytes.size(), 10u);
  EmpireEvent e = Decoded<EmpireEvent>(bytes);
  EXPECT_EQ(e.Empire, 12);
  EXPECT_EQ(e.Day, 300);
  EXPECT_EQ(e.Kind, kPlagueTook);
  EXPECT_EQ(e.Planet, "CZ");
  EXPECT_EQ(e.Count, -2);
  EXPECT_EQ(Encoded(e), bytes);
  const Bytes own = Builder{}.I16(3).I16(9).Byte(kEmpireDied).Str("", 2).I16(0).bytes;
  EXPECT_EQ(Decoded<EmpireEvent>(own).Planet, "");
  EXPECT_EQ(Encoded(Decoded<EmpireEvent>(own)), own);
}

TEST(RecordLayoutsTest, OverlongLengthBytesAreClamped) {
  Bytes empire = EmpireBytes();
  // With the length read as 40 the name is "Zorg" followed by 36 zero characters. PlayerName,
  // whose length byte is at 43, must not be drawn into it.
  empire[2] = 255;  // Name
  EmpireRecord e = Decoded<EmpireRecord>(empire);
  EXPECT_EQ(e.Name.size(), 40u);
  EXPECT_EQ(e.Name.substr(0, 4), "Zorg");
  EXPECT_EQ(e.PlayerName, "Ann Lee");
  EXPECT_EQ(Encoded(e)[2], 40);

  // The maximum is 2 here, so exactly the two letters are taken and the coordinates behind them
  // stay out of the Id.
  const Bytes planet = Builder{}.Byte(255).Byte('A').Byte('B').Fill(56).bytes;
  EXPECT_EQ(Decoded<PlanetRecord>(planet).Id, "AB");

  // The length byte of Text is at offset 15: three words, six reserved bytes and three flags come
  // before it. Both neighbours are zeros, so a character too many would not be an 'x'.
  Bytes message = Builder{}.Fill(15).Byte(255).Fill(75, 'x').Fill(17).bytes;
  EXPECT_EQ(Decoded<MessageRecord>(message).Text, std::string(75, 'x'));
}

// Text longer than a field is cut to the field's maximum when written.
TEST(RecordLayoutsTest, OverlongTextIsCutWhenEncoded) {
  EmpireRecord e;
  e.Name = std::string(50, 'N');
  const Bytes bytes = Encoded(e);
  EXPECT_EQ(bytes[2], 40);
  // Name covers bytes 2 to 42. Had all 50 characters been written, an 'N' would stand here as the
  // length of PlayerName.
  EXPECT_EQ(bytes[43], 0);  // PlayerName follows unharmed
  EXPECT_EQ(Decoded<EmpireRecord>(bytes).Name, std::string(40, 'N'));
}
