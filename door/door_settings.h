// DoorSettings: the BBS's and the caller's settings, read once at start-up
// from the leading lines of the parameter file and from the user-information
// file; afterwards only read (the standings bulletin name may be replaced
// once by the maintenance run). The framework's connection state.
#pragma once

#include <cstdint>
#include <string>

struct DoorSettings {
  std::string ParameterFileName;  // max 66
  std::string BbsName;            // max 40
  std::string CommPortText;       // max 5
  std::string UserInfoFileName;   // max 66
  std::string RankBulletinName;   // max 66
  std::string SpareLine5;         // max 40
  std::string SpareLine6;         // max 40
  std::string CommRoutines;       // max 5
  std::string FlowControl;        // max 5
  std::string UserName;           // max 40
  std::string BaudText;           // max 5
  std::string UserInfoLine3;      // max 2
  int16_t SecondsLeft = 0;        // at most 32400
  int16_t CommPort = 1;           // 1 or 2
  bool LocalMode = false;

  // From the command line (door/command_line.h).
  bool Utf8Output = false;     // the caller gets UTF-8, not the PC character set
  int IdleMinutes = 10;        // 0: a caller may sit at a prompt for ever
  std::string LocalLogFile;    // empty: KORVANE_LOCAL_LOG, else none
  std::string UserInfoOverride;  // the call's drop file; empty: line 3 names it
};

// Written by the parameter-file reader (and by sysedit, which forces local mode).
extern DoorSettings Settings;
