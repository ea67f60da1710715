#include "model/drop_files.h"

#include <cctype>
#include <cstdint>
#include <string_view>
#include <utility>

namespace {

constexpr int32_t kLongestSeconds = INT32_MAX;

// Line n (1-based), blanks around it removed; empty beyond the end.
std::string Line(const std::vector<std::string>& lines, size_t n) {
  if (n == 0 || n > lines.size()) return "";
  const std::string& text = lines[n - 1];
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return IsDigits(text);
}

// A decimal number of the line, empty when it is none or too big.
std::optional<int64_t> Number(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // Twelve digits at most keep the sum below well inside 64 bits.
  if (!IsDigits(text) || text.size() > 12) return std::nullopt;
  int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return negative ? -value : value;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "COM1:" (DOOR.SYS) or "COM1" (DORINFO): the port number, empty for another text.
std::optional<int> ComPort(const std::string& line, bool colon) {
  std::string text = Upper(line);
  if (colon && !text.empty() && text.back() == ':') text.pop_back();
  // At most three digits pass, so stoi stays in range: "com12" gives 12, while "COM1:" gives
  // nothing unless colon is set.
  if (text.size() < 4 || text.compare(0, 3, "COM") != 0 || !IsDigits(text.substr(3)) || text.size() > 6) {
    return std::nullopt;
  }
  return std::stoi(text.substr(3));
}

CallerPlace PlaceOfPort(int port) {
  switch (port) {
    case 0: return CallerPlace::Local;
    case 1: return CallerPlace::Port1;
    case 2: return CallerPlace::Port2;
    // COM3 and above have no place of their own, so the configuration decides.
    default: return CallerPlace::AsConfigured;
  }
}

// "38400 BAUD,N,8,1" gives "38400"; text that does not start with a digit gives an empty string.
std::string LeadingDigits(const std::string& text) {
  size_t end = 0;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  return text.substr(0, end);
}

// Keeps the line number and text even when they hold no usable number, so a message can quote
// them; Seconds is then left unset. With unit 60, a line of "45" gives 2700 seconds.
void TakeTime(DropFileInfo& info, const std::vector<std::string>& lines, int line, int32_t unit) {
  info.TimeLine = line;
  info.TimeText = Line(lines, static_cast<size_t>(line));
  std::optional<int64_t> value = Number(info.TimeText);
  // Dividing the limit instead of multiplying first avoids overflow: with unit 60, 35791394 still
  // passes and gives 2147483640.
  if (value && *value >= 0 && *value <= kLongestSeconds / unit) {
    info.Seconds = static_cast<int32_t>(*value * unit);
  }
}

// A drop file's local call is believed only with the rate a local call has,
// 0: BBSes that write "local" for every call (WWIV's and Envy's DOOR32.SYS)
// write the connection's rate beside it, and a remote caller must never get
// the sysop's console. Such a call is left to the parameter file's port and
// routines, as a drop file that says nothing of the caller's place.
CallerPlace LocalUnlessRated(const DropFileInfo& info) {
  const bool rated = !info.BaudText.empty() && info.BaudText.find_first_not_of('0') != std::string::npos;
  return rated ? CallerPlace::AsConfigured : CallerPlace::Local;
}

CallerPlace PlaceOfPort(const DropFileInfo& info, int port) {
  const CallerPlace place = PlaceOfPort(port);
  return place == CallerPlace::Local ? LocalUnlessRated(info) : place;
}

// The handle when there is one, else the real name.
std::string NameOf(const std::string& handle, const std::string& real_name) {
  return handle.empty() ? real_name : handle;
}

// What every kind of drop file gives alike: who calls and at what rate.
DropFileInfo CallerOf(UserInfoKind kind, std::string user_name, const std::string& rate_line) {
  DropFileInfo info;
  info.Kind = kind;
  info.UserName = std::move(user_name);
  info.BaudText = LeadingDigits(rate_line);
  return info;
}

// WWIV writes the time left on line 9 in seconds where the format has
// minutes; it names itself on line 4.
bool TimeInSeconds(const std::vector<std::string>& lines) { return Upper(Line(lines, 4)).starts_with("WWIV"); }

DropFileInfo FromDoor32(const std::vector<std::string>& lines) {
  DropFileInfo info = CallerOf(UserInfoKind::Door32Sys, NameOf(Line(lines, 7), Line(lines, 6)), Line(lines, 3));
  TakeTime(info, lines, 9, TimeInSeconds(lines) ? 1 : 60);
  const int comm_type = std::stoi(Line(lines, 1));
  const std::optional<int64_t> handle = Number(Line(lines, 2));
  if (comm_type == 0) {
    info.Place = LocalUnlessRated(info);
  } else if (comm_type == 1 && handle) {
    info.Place = PlaceOfPort(static_cast<int>(*handle));
    if (info.Place == CallerPlace::Local) info.Place = CallerPlace::AsConfigured;
  } else if (comm_type == 2 && handle && *handle >= 0 && *handle <= 65535) {
    // -1 means the door connects to the BBS itself: the command line says where.
    info.Place = *handle <= 1 ? CallerPlace::StandardIo : CallerPlace::Socket;
    info.SocketFd = static_cast<int>(*handle);
  }
  return info;
}

DropFileInfo FromDoorSys(const std::vector<std::string>& lines) {
  DropFileInfo info = CallerOf(UserInfoKind::DoorSys, NameOf(Line(lines, 36), Line(lines, 10)), Line(lines, 2));
  TakeTime(info, lines, 18, 1);
  if (!info.Seconds) TakeTime(info, lines, 19, 60);
  info.Place = PlaceOfPort(info, *ComPort(Line(lines, 1), true));
  return info;
}

DropFileInfo FromDorInfo(const std::vector<std::string>& lines) {
  std::string user_name = Line(lines, 7);
  const std::string last_name = Line(lines, 8);
  if (!last_name.empty()) user_name += (user_name.empty() ? "" : " ") + last_name;
  DropFileInfo info = CallerOf(UserInfoKind::DorInfo, user_name, Line(lines, 5));
  TakeTime(info, lines, 12, 60);
  info.Place = PlaceOfPort(info, *ComPort(Line(lines, 4), false));
  return info;
}

}  // namespace

UserInfoKind RecogniseUserInfo(const std::vector<std::string>& lines) {
  // DOOR32.SYS: a one-digit comm type, numbers on lines 2, 3 and 11.
  const std::string comm_type = Line(lines, 1);
  if (lines.size() >= 11 && comm_type.size() == 1 && IsDigits(comm_type) && IsWholeNumber(Line(lines, 2)) &&
      IsDigits(Line(lines, 3)) && IsDigits(Line(lines, 11))) {
    return UserInfoKind::Door32Sys;
  }
  // DOOR.SYS: the port as COMn: on line 1, the time left on lines 18 and 19.
  if (lines.size() >= 19 && ComPort(Line(lines, 1), true)) return UserInfoKind::DoorSys;
  // DORINFOn.DEF: the port as COMn on line 4, a rate on line 5 ("2400 BAUD,N,8,1",
  // or the bare number as ENiGMA writes it) and the minutes left on line 12.
  const std::string rate = Line(lines, 5);
  if (lines.size() >= 12 && ComPort(Line(lines, 4), false) &&
      (Upper(rate).find("BAUD") != std::string::npos || (IsDigits(rate) && IsWholeNumber(Line(lines, 12))))) {
    return UserInfoKind::DorInfo;
  }
  return UserInfoKind::GameFile;
}

DropFileInfo ReadDropFile(UserInfoKind kind, const std::vector<std::string>& lines) {
  switch (kind) {
    case UserInfoKind::Door32Sys: return FromDoor32(lines);
    case UserInfoKind::DoorSys: return FromDoorSys(lines);
    case UserInfoKind::DorInfo: return FromDorInfo(lines);
    case UserInfoKind::GameFile: break;
  }
  // The game's own kind ends here with the defaults: no name, no time, place as configured.
  return {};
}

const char* UserInfoKindName(UserInfoKind kind) {
  switch (kind) {
    case UserInfoKind::Door32Sys: return "DOOR32.SYS";
    case UserInfoKind::DoorSys: return "DOOR.SYS";
    case UserInfoKind::DorInfo: return "DORINFO1.DEF";
    case UserInfoKind::GameFile: break;
  }
  return "user information";
}
