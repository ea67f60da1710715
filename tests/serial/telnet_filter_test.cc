/*
 * Feeds telnet streams through FilterTelnet and compares what remains with the data the caller
 * meant. The helper keeps one filter for all pieces of an input, so a command cut in two has to be
 * completed from the saved state. Fixed cases set out the rules, and two random tests then vary
 * the content and the cuts. Their seeds are constant, so a failing round comes back on the next
 * run.
 */
#include "serial/telnet_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Typed as char, so they append to a string as single bytes and equal a char read from one,
// whether or not char is signed.
constexpr char IAC = '\xff', SB = '\xfa', SE = '\xf0', WILL = '\xfb', DO = '\xfd', DONT = '\xfe',
               NOP = '\xf1', AYT = '\xf6';

// Filters the input in pieces of the given sizes (the rest in one piece).
std::string Filter(const std::string& input, const std::vector<size_t>& pieces = {}) {
  TelnetFilter filter;
  std::string out;
  size_t at = 0;
  auto run = [&](size_t size) {
    std::vector<uint8_t> buffer(input.begin() + static_cast<long>(at),
                                input.begin() + static_cast<long>(at + size));
    // Input and output are the same buffer. That works only because the filter never writes more
    // than it has read, which the next check confirms.
    size_t n = FilterTelnet(filter, buffer.data(), buffer.size(), buffer.data());
    EXPECT_LE(n, size);
    out.append(buffer.begin(), buffer.begin() + static_cast<long>(n));
    at += size;
  };
  // Sizes may run past the end of the input and are cut to what is left; the final piece may then
  // be empty.
  for (size_t size : pieces) run(std::min(size, input.size() - at));
  run(input.size() - at);
  return out;
}

TEST(TelnetFilter, CommandsAreRemovedAndDoubledIacIsOneByte) {
  struct Case {
    std::string input;
    std::string expected;
  } cases[] = {
      {"plain text\r\n", "plain text\r\n"},
      {std::string("a") + IAC + IAC + "b", "a\xff" "b"},
      {std::string("a") + IAC + WILL + '\x01' + IAC + DO + '\x03' + "b", "ab"},  // negotiation
      {std::string("a") + IAC + NOP + IAC + AYT + "b", "ab"},                    // two-byte commands
      // A window size report: its bytes include an escaped 255 and an SE inside.
      {std::string("a") + IAC + SB + '\x1f' + '\x00' + IAC + IAC + SE + '\x19' + IAC + SE + "b", "ab"},
      {std::string("a") + IAC + SB + std::string("\x18\x00VT100", 7) + IAC + SE + "\rb", "a\rb"},
      {std::string("\xfb\xfa\xf0") + "x", "\xfb\xfa\xf0x"},  // command bytes without IAC are data
      {std::string("a") + IAC + DONT + IAC + "b", "ab"},     // the option byte may be anything
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Filter(c.input), c.expected);
    // One byte per piece puts a cut at every position, including between IAC and its command and
    // inside a subnegotiation.
    std::vector<size_t> one_by_one(c.input.size(), 1);
    EXPECT_EQ(Filter(c.input, one_by_one), c.expected) << "split into single bytes";
  }
}

TEST(TelnetFilter, AnUnendedSubnegotiationDoesNotSwallowTheRestOfTheCall) {
  // No IAC SE follows, so the filter has to give up by itself once the length limit is reached.
  // The first cut falls after four z's, so the count must carry over between pieces. The checks
  // leave open whether other bytes come out around "hello".
  std::string input = std::string("a") + IAC + SB + std::string(kTelnetMaxSubLength, 'z') + "hello";
  std::string out = Filter(input, {7, 300});
  EXPECT_EQ(out.substr(0, 1), "a");
  EXPECT_NE(out.find("hello"), std::string::npos);
  EXPECT_EQ(out.find('z'), std::string::npos);
}

// The client's data with 255 doubled and random commands between the bytes,
// cut into random pieces, comes out as the data.
TEST(TelnetFilter, FuzzedStreamsKeepTheDataAndNothingElse) {
  std::mt19937 random(20240607);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 300; ++round) {
    std::string data, wire;
    int length = below(400);
    for (int i = 0; i < length; ++i) {
      switch (below(8)) {
        case 0:
          // 251 to 254 are WILL, WONT, DO and DONT. The option can be any byte, even 255, and is
          // not doubled.
          wire += std::string{IAC, static_cast<char>(251 + below(4)), static_cast<char>(below(256))};
          break;
        case 1: {
          wire += std::string{IAC, SB};
          for (int k = below(20); k > 0; --k) {
            char c = static_cast<char>(below(256));
            wire += c;
            // An undoubled 255 followed by a random 240 would end the subnegotiation early and let
            // its remaining bytes through as data.
            if (c == IAC) wire += IAC;
          }
          wire += std::string{IAC, SE};
          break;
        }
        case 2:
          // The range is 241 to 249. 250 is SB, which would open a subnegotiation and swallow the
          // data after it.
          wire += std::string{IAC, static_cast<char>(241 + below(9))};
          break;
        default:
          break;
      }
      char c = static_cast<char>(below(256));
      data += c;
      wire += c;
      if (c == IAC) wire += IAC;
    }
    std::vector<size_t> pieces;
    for (size_t used = 0; used < wire.size();) {
      pieces.push_back(1 + static_cast<size_t>(below(40)));
      used += pieces.back();
    }
    ASSERT_EQ(Filter(wire, pieces), data) << "round " << round;
  }
}

// Arbitrary bytes: never more out than in, and the same result however the
// input is cut.
TEST(TelnetFilter, ArbitraryBytesGiveTheSameResultInAnyPieces) {
  std::mt19937 random(77);
  for (int round = 0; round < 300; ++round) {
    std::string input(random() % 2000, '\0');
    // A quarter of the bytes are drawn from 0xF0 to 0xFF, so IAC turns up about once in 54 bytes
    // instead of once in 256, and commands are common.
    for (char& c : input) c = static_cast<char>(random() % 4 == 0 ? 0xF0 + random() % 16 : random() % 256);
    std::vector<size_t> pieces;
    for (size_t used = 0; used < input.size();) {
      pieces.push_back(1 + random() % 64);
      used += pieces.back();
    }
    // Random bytes have no expected answer worked out beforehand, so the uncut run serves as the
    // measure for the cut one.
    std::string whole = Filter(input);
    ASSERT_LE(whole.size(), input.size());
    ASSERT_EQ(Filter(input, pieces), whole) << "round " << round;
  }
}

}  // namespace
