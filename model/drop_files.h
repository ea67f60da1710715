// The user-information file as BBS software writes it today: besides the
// game's own five lines, a standard drop file (DOOR32.SYS, DOOR.SYS or
// DORINFOn.DEF), told apart by what its lines hold, whatever its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class UserInfoKind { GameFile, Door32Sys, DoorSys, DorInfo };

// Where a drop file says the caller is.
enum class CallerPlace {
  AsConfigured,  // the parameter file's comm port and routines decide
  Local,         // a local call: comm type 0, COM0
  Port1,         // a serial port, COM1 or COM2
  Port2,
  Socket,        // DOOR32.SYS comm type 2: the socket descriptor SocketFd
  StandardIo,    // DOOR32.SYS comm type 2 whose handle is standard input or output
};

struct DropFileInfo {
  UserInfoKind Kind = UserInfoKind::GameFile;
  std::string UserName;  // blanks around it removed
  std::string BaudText;  // digits of the rate
  // The time left in seconds; empty when the line does not hold a number.
  std::optional<int32_t> Seconds;
  int TimeLine = 0;        // the line the time came from, for messages
  std::string TimeText;    // that line as written
  CallerPlace Place = CallerPlace::AsConfigured;
  int SocketFd = -1;
};

// The kind of file these lines (without their line ends) come from; a file
// that is none of the drop files is the game's own.
UserInfoKind RecogniseUserInfo(const std::vector<std::string>& lines);

// What a drop file (not the game's own kind) tells the door.
DropFileInfo ReadDropFile(UserInfoKind kind, const std::vector<std::string>& lines);

const char* UserInfoKindName(UserInfoKind kind);
