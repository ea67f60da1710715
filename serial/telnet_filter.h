// The telnet layer of a socket connection. Commands from the client (option
// negotiation, subnegotiations, two-byte commands) are taken out of the input
// and IAC IAC becomes one 255; on output a 255 is sent doubled. The door
// answers no option and starts no negotiation: the BBS has already agreed the
// session's options with the client.
#pragma once

#include <cstddef>
#include <cstdint>

enum class TelnetState : uint8_t { Data, Command, Option, Sub, SubCommand };

struct TelnetFilter {
  TelnetState State = TelnetState::Data;
  uint16_t SubLength = 0;  // bytes inside the current subnegotiation
};

inline constexpr uint8_t kTelnetIac = 255;

// A subnegotiation never closed by IAC SE ends after this many bytes, so a
// broken client cannot make the door deaf for the rest of the call.
inline constexpr uint16_t kTelnetMaxSubLength = 512;

// Filters size bytes from in to out (which may be in itself); returns how many
// bytes were written to out, never more than size. The state carries over to
// the next call, so a command may be split between reads.
size_t FilterTelnet(TelnetFilter& filter, const uint8_t* in, size_t size, uint8_t* out);
