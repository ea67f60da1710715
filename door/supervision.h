// Session supervision: the call's time limit, the sysop's keys on the local
// console, the chat, and the status area at the foot of the local screen.
#pragma once

#include <cstdint>

// Minutes before midnight: 1440 at midnight, one less every minute; seconds
// above 30 round the minute up.
int16_t MinutesToMidnight();

// Sets the call's deadline and NotEnoughTime from SecondsLeft and the clock.
void ComputeTimeLimit();

// Run at the start of every typed line: warns in the last three minutes and
// ends the call when the time is up. Does nothing in local mode.
void CheckTimeLeft();

// Handles the second code of an extended key from the local keyboard while a
// line is being read (F1 eject, F5 bell, F7 clear, F9 snoop, F10 chat); other
// keys are ignored.
void HandleSysopKey(int second_code);

// Ends the call at the sysop's request; never returns.
[[noreturn]] void EjectCaller();

// The sysop's chat with the caller, until the sysop's Escape; snooping stays
// on afterwards and the line the caller was typing is shown again.
void SysopChat();

// Draws the two-line status area on the local screen (only when snooping or
// in local mode).
void DrawStatusLine();
