// The parameter file and the BBS's user-information file: the door lines fill
// DoorSettings, the game section fills GameParameters. Every message goes to
// the local console as a plain line; a setting that cannot be used ends the
// program with the exit code the sysop's documentation gives for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_file.h"

inline constexpr const char* kDefaultParameterFileName = "KorvaPrm.Txt";
inline constexpr const char* kDefaultRankBulletinName = "kvrank.txt";

// Exit codes of the configuration errors.
inline constexpr int kMissingParameterFileExitCode = 4;
inline constexpr int kInvalidGameParameterExitCode = 4;
inline constexpr int kUserInfoProblemExitCode = 0;  // also a bad comm port

// The longest line the readers take; the rest of a longer line is ignored.
inline constexpr size_t kLongestLine = 255;

// One door line: cut at its first ";", trailing then leading blanks removed,
// at most limit - 1 characters (callers pass the field's maximum plus one).
std::string ReadSettingLine(TextReader& file, size_t limit);

// Fills Settings from the parameter file (the first command-line argument,
// else KorvaPrm.Txt) and the user-information file it names: the game's own
// five lines, or a DOOR32.SYS, DOOR.SYS or DORINFOn.DEF drop file, told apart
// by their content (model/drop_files.h). A drop file may put the caller
// elsewhere than the parameter file says: a DOOR32.SYS socket handle chooses
// the socket family, comm type 0 (COM0) a local call. The comm routines are
// checked but not chosen: a program that serves a caller calls
// SelectCommRoutines(Settings.CommRoutines) afterwards.
// A program that serves a caller passes serves_caller: with the family
// that puts the caller on standard input and output, the local console is
// detached at once, so no later message reaches the caller's channel, and
// given back when the call turns out to be local.
// A run without a caller (a nightly maintenance run) passes
// without_user_info: no user-information file is read and the call is local.
// A program that keys the caller's empire by his name passes needs_name: an
// empty or blank name is refused.
void ReadDoorSettings(int argc, char* argv[], bool serves_caller = false, bool without_user_info = false,
                      bool needs_name = false);

// Reads the game section "KORVA" and validates every game parameter in turn,
// filling Parameters; the first value out of range ends the program.
void ReadGameParameters();

// The numeric game parameter read under a game section key ("DaysToPlague"),
// as Parameters holds it; nullptr for any other name.
const int16_t* GameParameterNamed(std::string_view key);
