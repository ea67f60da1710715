#include "model_door/parameter_file.h"

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "door/door_settings.h"
#include "door/text_format.h"
#include "model/coding.h"
#include "model/drop_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_exit.h"
#include "serial/comm_driver.h"
#include "serial/connection_options.h"
#include "serial/socket_connect.h"

namespace {

constexpr int32_t kLongestUserTime = 32400;  // nine hours, in seconds
constexpr size_t kLongestUserInfo = 64 * 1024;  // far more than any drop file holds

std::string Cut(std::string text, size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

[[noreturn]] void Fail(std::initializer_list<std::string> lines, int exit_code) {
  for (const std::string& line : lines) ConsoleWriteLine(line);
  ExitProgram(exit_code);
}

char UpperFirst(const std::string& text) {
  return text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// The seconds of the user's time: a signed decimal number after optional
// blanks, the rest of the line ignored. Empty when there is no number or it
// does not fit 32 bits.
std::optional<int32_t> ParseUserTime(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos) return std::nullopt;
  bool negative = line[at] == '-';
  if (line[at] == '-' || line[at] == '+') ++at;
  if (at >= line.size() || !std::isdigit(static_cast<unsigned char>(line[at]))) return std::nullopt;
  int64_t value = 0;
  for (; at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])); ++at) {
    value = value * 10 + (line[at] - '0');
    if (value > INT32_MAX + int64_t{1}) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

void ReadDoorLines() {
  TextReader file = OpenSysopTextReader(Settings.ParameterFileName);
  Settings.BbsName = ReadSettingLine(file, 41);
  Settings.CommPortText = ReadSettingLine(file, 6);
  Settings.UserInfoFileName = ReadSettingLine(file, 67);
  if (!Settings.UserInfoOverride.empty()) Settings.UserInfoFileName = Settings.UserInfoOverride;
  Settings.RankBulletinName = ReadSettingLine(file, 67);
  if (!AtEnd(file)) {
    Settings.SpareLine5 = ReadSettingLine(file, 41);
    Settings.SpareLine6 = ReadSettingLine(file, 41);
  }
  Settings.CommRoutines = AtEnd(file) ? "Inter" : ReadSettingLine(file, 6);
  // Checked here, chosen later by the programs that serve a caller (choosing
  // the FOSSIL family hands the console's streams to the caller). An unknown
  // value is reported by the driver selection itself, which ends the program.
  char family = UpperFirst(Settings.CommRoutines);
  if (family != 'I' && family != 'F' && family != 'M') SelectCommRoutines(Settings.CommRoutines);
  // A socket given on the command line is where the caller is, whatever
  // line 7 says (the installed example says Fossil).
  if (ConnectionOnCommandLine()) Settings.CommRoutines = "Modem";
  Settings.FlowControl = AtEnd(file) ? "NOFLO" : ReadSettingLine(file, 6);
  if (!Settings.FlowControl.empty() && Settings.FlowControl[0] == ':') Settings.FlowControl = "NOFLO";
}

void CheckRankBulletinName() {
  if (Settings.RankBulletinName.empty()) {
    ConsoleWriteLine(" Parameter given for rank bulletin, \"" + Settings.RankBulletinName +
                     "\" is invalid");
    ConsoleWriteLine(" Check the fourth line of: \"" + Settings.ParameterFileName + "\" for errors");
    ConsoleWriteLine(" using default name, \"kvrank.txt\"");
    Settings.RankBulletinName = kDefaultRankBulletinName;
  }
  if (!FileExists(Settings.RankBulletinName)) {
    ConsoleWriteLine("\"" + Settings.RankBulletinName + "\" does not exist, new rank file");
    ConsoleWriteLine("will be created if this game does that...       ");
  }
}

[[noreturn]] void RefuseUserInfo() {
  Fail({" Parameter given for user info, \"" + Settings.UserInfoFileName + "\" is invalid",
        " Check the third line of: \"" + Settings.ParameterFileName + "\" for errors"},
       kUserInfoProblemExitCode);
}

// The user-information file's lines as the BBS wrote them, at most 64, from
// its first kilobytes: a drop file that is no regular file (a FIFO, a
// device) is refused without waiting for it, and one that never ends is not
// read to its end.
std::vector<std::string> ReadUserInfoLines() {
  TextReader file{Settings.UserInfoFileName, {}, 0};
  if (ReadFileStart(Settings.UserInfoFileName, kLongestUserInfo, &file.data) != FileStart::Read) {
    RefuseUserInfo();
  }
  std::vector<std::string> lines;
  while (!AtEnd(file) && lines.size() < 64) lines.push_back(Cut(ReadTextLine(file), kLongestLine));
  return lines;
}

std::string LineOf(const std::vector<std::string>& lines, size_t n) {
  return n <= lines.size() ? lines[n - 1] : "";
}

const char* OrdinalOf(int line) {
  static const char* const kOrdinals[] = {"", "first", "second", "third", "fourth", "fifth",
                                          "sixth", "seventh", "eighth", "ninth", "tenth",
                                          "eleventh", "twelfth", "thirteenth", "fourteenth",
                                          "fifteenth", "sixteenth", "seventeenth", "eighteenth",
                                          "nineteenth"};
  return line >= 1 && line <= 19 ? kOrdinals[line] : "time";
}

// The caller's time in seconds, capped at nine hours; a time that is no
// number ends the program.
int16_t TakeUserTime(std::optional<int32_t> seconds, const std::string& time_line, int line) {
  if (!seconds) {
    Fail({" Parameter given for user time, \"" + time_line + "\" is invalid",
          std::string(" Check the ") + OrdinalOf(line) + " line of: \"" + Settings.UserInfoFileName +
              "\" for errors"},
         kUserInfoProblemExitCode);
  }
  if (*seconds > kLongestUserTime) {
    ConsoleWriteLine("Warning: User Time of:" + std::to_string(*seconds) + " seconds, is more than");
    ConsoleWriteLine("  maxumum value of 9 hours, it was truncated to 32400 secs");
    *seconds = kLongestUserTime;
  }
  // A time too negative for the field means no time left all the same.
  return static_cast<int16_t>(*seconds < INT16_MIN ? INT16_MIN : *seconds);
}

// The game's own file: returns the comm-port override of its fifth line,
// empty when there is none.
std::string TakeGameUserInfo(const std::vector<std::string>& lines) {
  Settings.UserName = Cut(LineOf(lines, 1), 40);
  Settings.BaudText = Cut(LineOf(lines, 2), 5);
  Settings.UserInfoLine3 = Cut(LineOf(lines, 3), 2);
  std::string time_line = LineOf(lines, 4);
  Settings.SecondsLeft = TakeUserTime(ParseUserTime(time_line), time_line, 4);
  std::string port_override = lines.size() >= 5 ? Cut(lines[4], 5) : "";
  Settings.UserName = TrimLeading(TrimTrailing(Settings.UserName));
  return port_override;
}

// A drop file: the name, rate and time, and where the caller is. A socket
// handle chooses the socket family (a connection on the command line wins),
// one on standard input or output the family that serves it there; the port
// letter returned keeps the call remote unless the file says it is local.
std::string TakeDropFile(const DropFileInfo& info) {
  Settings.UserName = Cut(info.UserName, 40);
  Settings.BaudText = Cut(info.BaudText, 5);
  Settings.UserInfoLine3.clear();
  Settings.SecondsLeft = TakeUserTime(info.Seconds, info.TimeText, info.TimeLine);
  const char configured = UpperFirst(Settings.CommPortText);
  const std::string remote = configured == '2' ? "2" : "1";
  switch (info.Place) {
    case CallerPlace::AsConfigured: return "";
    case CallerPlace::Local: return "L";
    case CallerPlace::Port1: return "1";
    case CallerPlace::Port2: return "2";
    case CallerPlace::Socket:
    case CallerPlace::StandardIo: return remote;
  }
  return "";
}

// Where the drop file puts the caller decides the family; told before any
// message of the file's reading, so that the console can be detached first.
// A socket handle counts only when this program has that socket: a BBS that
// hands the caller over as standard input and output may still write the
// number it uses itself.
void ChooseFamilyOf(const DropFileInfo& info) {
  std::string reason;
  if (info.Place == CallerPlace::Socket && IsConnectedStream(info.SocketFd, reason)) {
    Settings.CommRoutines = "Modem";
    SetDropFileSocket(info.SocketFd, UserInfoKindName(info.Kind));
  } else if (info.Place == CallerPlace::StandardIo) {
    Settings.CommRoutines = "Fossil";
  }
}

void ChoosePort(const std::string& port_override) {
  bool from_override = !port_override.empty();
  char letter = UpperFirst(from_override ? port_override : Settings.CommPortText);
  switch (letter) {
    case '1':
    case '2':
      Settings.LocalMode = false;
      Settings.CommPort = static_cast<int16_t>(letter - '0');
      return;
    case 'L':
      Settings.LocalMode = true;
      return;
  }
  const std::string first = " Param for Comm Port must be \"1\"-COMM1 \"2\"-COMM2 or\"LOCAL\" ";
  if (from_override) {
    Fail({first, " Check your Doorvex (or equiv) setup for errors, since",
          " this parm was from the fifth line of " + Settings.UserInfoFileName},
         kUserInfoProblemExitCode);
  }
  Fail({first, " Check the second line of: \"" + Settings.ParameterFileName + "\" for errors"},
       kUserInfoProblemExitCode);
}

}  // namespace

std::string ReadSettingLine(TextReader& file, size_t limit) {
  std::string line = Cut(ReadTextLine(file), kLongestLine);
  line = TrimLeading(TrimTrailing(StripComment(line)));
  return Cut(line, limit > 0 ? limit - 1 : 0);
}

void ReadDoorSettings(int argc, char* argv[], bool serves_caller, bool without_user_info,
                      bool needs_name) {
  bool from_argument = argc > 1;
  Settings.ParameterFileName = Cut(from_argument ? argv[1] : kDefaultParameterFileName, 66);
  if (!FileExists(Settings.ParameterFileName)) {
    Fail({" \"" + Settings.ParameterFileName + "\" parameter file does not exist.",
          " (or is an invalid filespec)",
          from_argument ? " Name taken from Command Line Parameter."
                        : " Name taken from default since no Parameter was given."},
         kMissingParameterFileExitCode);
  }
  ReadDoorLines();
  if (without_user_info) {
    CheckRankBulletinName();
    Settings.SecondsLeft = kLongestUserTime;
    Settings.LocalMode = true;
    return;
  }
  const ConsoleMode console_before = CurrentConsoleMode();
  auto caller_on_stdio = [&] { return serves_caller && UpperFirst(Settings.CommRoutines) == 'F'; };
  const bool detached_for_line_7 = caller_on_stdio();
  if (detached_for_line_7) ConsoleDetach();
  if (!FileExists(Settings.UserInfoFileName)) RefuseUserInfo();
  const std::vector<std::string> lines = ReadUserInfoLines();
  const UserInfoKind kind = RecogniseUserInfo(lines);
  const DropFileInfo drop_file = ReadDropFile(kind, lines);
  if (kind != UserInfoKind::GameFile) ChooseFamilyOf(drop_file);
  // A drop file that puts the caller on a socket leaves standard output to
  // the sysop's console again, whatever line 7 says.
  if (detached_for_line_7 && !caller_on_stdio()) ConsoleOpen(console_before == ConsoleMode::Screen);
  if (caller_on_stdio()) ConsoleDetach();
  CheckRankBulletinName();
  ChoosePort(kind == UserInfoKind::GameFile ? TakeGameUserInfo(lines) : TakeDropFile(drop_file));
  // Shown on the sysop's screen and stored with the empire: no control code
  // of the file's reaches either.
  Settings.UserName = TrimLeading(TrimTrailing(WithoutControlCodes(Settings.UserName)));
  if (needs_name && Settings.UserName.empty()) {
    Fail({" The caller's name in \"" + Settings.UserInfoFileName + "\" is empty or blank:",
          " every caller needs a name of his own to play under."},
         kUserInfoProblemExitCode);
  }
  if (caller_on_stdio() && Settings.LocalMode) ConsoleOpen(console_before == ConsoleMode::Screen);
}
