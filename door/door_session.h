// DoorSession: the state of the call as the door framework sees it. The
// connection fields (LocalMode, CommPort, BaudText, FlowControl, SecondsLeft,
// UserName, BbsName) are the DoorSettings record (door_settings.h) and are
// not repeated here.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/colour_role.h"

// A set of characters, indexed by the character's code.
using CharSet = std::bitset<256>;
CharSet MakeCharSet(std::string_view members);
bool InCharSet(const CharSet& set, char c);

// The allow-default argument of the prompts: the programs that serve a player
// offer defaults; the sysop's editor hides them on its number and planet
// prompts.
inline constexpr bool DefaultsShown = true;
inline constexpr bool DefaultsHidden = false;

struct DoorSession {
  bool SnoopOn = false;        // local copy of the caller's output
  bool AnsiOn = false;         // colour changes happen only when set
  bool ExpertOn = false;       // menus are not listed before their prompts
  bool QuitRequested = false;  // written by ConfirmQuit

  // Colour numbers by ColourRole; the current colours as last set.
  std::array<int16_t, kColourRoleCount> Colours = kDefaultColours;
  int16_t Foreground = 7;  // 0..31, 16..31 blinking
  int16_t Background = 0;  // 0..7

  std::string StackedInput;  // max 255: what is left of the typed line
  std::string PromptText;    // max 255: the prompt on display
  CharSet CommandSet;        // letters the command prompt accepts
  std::string CommandList;   // max 70: their display form

  // Screen bounds: the text window is lines Y1..Y2-2, the status area the
  // last two lines.
  int16_t X1 = 1, Y1 = 1, X2 = 80, Y2 = 25;

  int16_t Deadline = 0;  // minutes before midnight at which time is up
  int16_t DeadlineDay = 0;  // day of the month of the deadline; 0 before it is computed
  bool NotEnoughTime = false;

  // Work that must be finished once begun (the maintenance run) sets
  // CallerMayLeave: a caller who hangs up is then let go, what was meant for
  // him is dropped and the program carries on. CallerGone records that he left.
  // Otherwise a lost caller ends the call through the abnormal exit, which
  // saves only the data bases that were loaded.
  bool CallerMayLeave = false;
  bool CallerGone = false;
  // The output's last look at the carrier (terminal_output.cc): the bytes
  // sent since, and when, in monotonic milliseconds; a fresh session looks
  // at its first output.
  size_t SentSinceCarrierLook = SIZE_MAX;
  long long LastCarrierLook = 0;

  // Status-line texts, max 20 each.
  std::string GameTitle;
  std::string GameVersion;
  std::string StartTime;
};

// Written by the framework's routines and, where a program takes a part of
// the call over, by the game: its set-up writes the status-line texts, the
// caller's start-up SnoopOn, the planet and name prompts the typed line and
// the prompt, dailyexec CallerMayLeave, sysedit ExpertOn and the typed line.
extern DoorSession Session;

int16_t RoleColour(ColourRole role);

// Initialises the framework's parts in their order (console, serial default,
// colours, screen bounds), then runs the further parts given, in the order
// given (utility menu, messages, the game's text tables).
void StartDoorFramework(std::initializer_list<void (*)()> further_parts = {});

// The normal end, after the program's farewell: sends what is pending, closes
// the port unless local, exit code 0.
[[noreturn]] void EndProgramNormally();

// The framework's own way to end a call (carrier loss, time expiry, eject):
// the game's AbnormalExit hook, which saves the data bases.
[[noreturn]] void EndProgramAbnormally();
