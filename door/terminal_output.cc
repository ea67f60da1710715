#include "door/terminal_output.h"

#include <algorithm>
#include <array>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/text_format.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/pc_charset.h"
#include "serial/comm_driver.h"

namespace {

constexpr char kEscape = 27;

// ANSI colour digit by colour number modulo 8 (the PC's order is blue before
// red, ANSI's red before blue).
constexpr std::array<int, 8> kAnsiColour{30, 34, 32, 36, 31, 35, 33, 37};
// Attribute suffix by foreground number divided by 8.
constexpr std::array<const char*, 4> kAnsiAttribute{"", ";1", ";5", ";1;5"};

// The caller gets the PC character set, or with the UTF-8 setting the same
// glyphs in UTF-8; the control codes (line ends, backspace, bell, escape)
// pass unchanged either way.
void SendCharacter(uint8_t c) {
  if (c < 128 || !Settings.Utf8Output) {
    Comm.SendChar(c);
    return;
  }
  std::string utf8;
  AppendUtf8(utf8, PcCharUnicode(c));
  for (char byte : utf8) Comm.SendChar(static_cast<uint8_t>(byte));
}

// The text in one call when the driver takes whole texts and no character
// needs converting, else character by character.
void SendText(std::string_view text) {
  const bool converted = Settings.Utf8Output && std::any_of(text.begin(), text.end(), [](char c) {
                           return static_cast<uint8_t>(c) >= 128;
                         });
  if (Comm.SendBytes && !converted) {
    Comm.SendBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return;
  }
  for (char c : text) SendCharacter(static_cast<uint8_t>(c));
}

// The carrier is looked at by the first output and again once this much has
// been sent or this long has passed since the last look: the link writes to
// the caller every few kilobytes, and a hang-up shows at those writes, so a
// long list pays a look per write rather than several system calls per line,
// while output after a pause (a wait for the game, a long piece of work)
// looks at once. Waiting for a key looks at the carrier too.
constexpr size_t kCarrierLookBytes = 16384;
constexpr long long kCarrierLookMilliseconds = 50;

// A lost caller ends the call here, at any point, the start-up included (the
// abnormal exit saves only the data bases that were loaded), unless the
// program may go on without him.
void SendToCaller(std::string_view text, bool line_end, std::string_view lost_message) {
  if (Session.CallerGone) return;
  const long long now = MonotonicMilliseconds();
  if (Session.SentSinceCarrierLook >= kCarrierLookBytes ||
      now - Session.LastCarrierLook >= kCarrierLookMilliseconds) {
    Session.SentSinceCarrierLook = 0;
    Session.LastCarrierLook = now;
    if (!Comm.CarrierPresent()) {
      WriteLocalLine(lost_message);
      if (!Session.CallerMayLeave) EndProgramAbnormally();
      Session.CallerGone = true;
      return;
    }
  }
  Session.SentSinceCarrierLook += text.size() + (line_end ? 2 : 0);
  SendText(text);
  if (line_end) SendText("\r\n");
}

std::string ForegroundParameters(int16_t foreground) {
  int f = foreground & 31;
  return std::to_string(kAnsiColour[f % 8]) + kAnsiAttribute[f / 8];
}

}  // namespace

void PrintLine(std::string_view text) {
  if (!Settings.LocalMode) {
    SendToCaller(text, true, "Lost carrier...");
    if (!Session.SnoopOn) return;
  }
  ConsoleWriteLine(text);
}

void PrintText(std::string_view text) {
  if (!Settings.LocalMode) {
    SendToCaller(text, false, "Lost carrier...");
    if (!Session.SnoopOn) return;
  }
  ConsoleWrite(text);
}

void SendRemote(std::string_view text) { SendToCaller(text, false, "Lost Carrier..."); }

void PrintError(std::string_view text) {
  PrintLine("");
  SetForeground(kErrorColour);
  PrintLine(text);
  SetForeground(kNormalColour);
  PrintLine("");
}

void PrintLineOrFile(std::string_view text, bool to_file, TextWriter& file) {
  if (to_file) {
    WriteTextLine(file, text);
  } else {
    PrintLine(text);
  }
}

void PrintTextOrFile(std::string_view text, bool to_file, TextWriter& file) {
  if (to_file) {
    WriteText(file, text);
  } else {
    PrintText(text);
  }
}

void SetColours(int16_t foreground, int16_t background) {
  if (!Session.AnsiOn) return;
  if (foreground == Session.Foreground && background == Session.Background) return;
  ConsoleSetColours(foreground & 31, background & 7);
  Session.Foreground = foreground;
  Session.Background = background;
  if (Settings.LocalMode) return;
  std::string sequence(1, kEscape);
  sequence += "[0;" + std::to_string(kAnsiColour[background & 7] + 10) + ";" +
              ForegroundParameters(foreground) + "m";
  SendRemote(sequence);
}

void SetForeground(int16_t foreground) {
  if (!Session.AnsiOn || foreground == Session.Foreground) return;
  ConsoleSetColours(foreground & 31, Session.Background & 7);
  Session.Foreground = foreground;
  if (Settings.LocalMode) return;
  std::string sequence(1, kEscape);
  sequence += "[0;" + ForegroundParameters(foreground) + "m";
  SendRemote(sequence);
}

void SetForeground(ColourRole role) { SetForeground(RoleColour(role)); }

std::string ColourText(int16_t colour) {
  SetColours(colour, Session.Background);
  return "";
}

std::string ColourText(ColourRole role) { return ColourText(RoleColour(role)); }

void PrintHighlighted(std::string_view text, char open, char close) {
  size_t start = text.find(open);
  size_t end = text.find(close);
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) {
    PrintText(ColourText(kNormalColour) + std::string(text));
    return;
  }
  PrintText(ColourText(kNormalColour) + std::string(text.substr(0, start)));
  PrintText(ColourText(kHighlightColour) + std::string(text.substr(start, end - start + 1)));
  PrintText(ColourText(kNormalColour) + std::string(text.substr(end + 1)));
}

void PrintDay(int16_t day) { PrintText("Date: " + NumberTextWidth(day, 4) + " "); }

void WriteLocalLine(std::string_view line) { ConsoleWriteLine(line); }
void WriteLocalText(std::string_view text) { ConsoleWrite(text); }
