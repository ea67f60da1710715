#include "serial/telnet_filter.h"

namespace {

// Byte classes that matter to the protocol.
enum ByteClass : uint8_t { kPlain, kIac, kSb, kSe, kNegotiation, kCommand, kClassCount };

ByteClass Classify(uint8_t byte) {
  if (byte == kTelnetIac) return kIac;
  if (byte == 250) return kSb;
  if (byte == 240) return kSe;
  if (byte >= 251) return kNegotiation;  // WILL, WONT, DO, DONT
  if (byte >= 241) return kCommand;      // NOP, DM, BRK, IP, AO, AYT, EC, EL, GA
  return kPlain;
}

struct Step {
  TelnetState Next;
  bool Emit;  // the byte is data for the program
};

constexpr int kStateCount = 5;

using S = TelnetState;
// Rows by state, columns by class: plain, IAC, SB, SE, negotiation, command.
constexpr Step kSteps[kStateCount][kClassCount] = {
    /* Data */ {{.Next = S::Data, .Emit = true}, {.Next = S::Command, .Emit = false},
                {.Next = S::Data, .Emit = true}, {.Next = S::Data, .Emit = true},
                {.Next = S::Data, .Emit = true}, {.Next = S::Data, .Emit = true}},
    // After IAC: IAC IAC is a data byte 255, any other pair is a command.
    /* Command */ {{.Next = S::Data, .Emit = false}, {.Next = S::Data, .Emit = true},
                   {.Next = S::Sub, .Emit = false}, {.Next = S::Data, .Emit = false},
                   {.Next = S::Option, .Emit = false}, {.Next = S::Data, .Emit = false}},
    // The option byte of WILL, WONT, DO or DONT.
    /* Option */ {{.Next = S::Data, .Emit = false}, {.Next = S::Data, .Emit = false},
                  {.Next = S::Data, .Emit = false}, {.Next = S::Data, .Emit = false},
                  {.Next = S::Data, .Emit = false}, {.Next = S::Data, .Emit = false}},
    /* Sub */ {{.Next = S::Sub, .Emit = false}, {.Next = S::SubCommand, .Emit = false},
               {.Next = S::Sub, .Emit = false}, {.Next = S::Sub, .Emit = false},
               {.Next = S::Sub, .Emit = false}, {.Next = S::Sub, .Emit = false}},
    // IAC inside a subnegotiation: IAC SE ends it, IAC IAC is an escaped 255.
    /* SubCommand */ {{.Next = S::Sub, .Emit = false}, {.Next = S::Sub, .Emit = false},
                      {.Next = S::Sub, .Emit = false}, {.Next = S::Data, .Emit = false},
                      {.Next = S::Sub, .Emit = false}, {.Next = S::Sub, .Emit = false}},
};

}  // namespace

size_t FilterTelnet(TelnetFilter& filter, const uint8_t* in, size_t size, uint8_t* out) {
  size_t written = 0;
  for (size_t i = 0; i < size; ++i) {
    uint8_t byte = in[i];
    const Step& step = kSteps[static_cast<int>(filter.State)][Classify(byte)];
    filter.State = step.Next;
    if (filter.State == S::Sub || filter.State == S::SubCommand) {
      if (++filter.SubLength > kTelnetMaxSubLength) filter.State = S::Data;
    } else {
      filter.SubLength = 0;
    }
    if (step.Emit) out[written++] = byte;
  }
  return written;
}
