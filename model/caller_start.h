// The start-up of a program that serves a caller (dailyexec, and every door
// built like it), after the door framework's own start-up.
#pragma once

// In order: the game model's set-up step, the file names, the game day, the
// parameter and user-information files (the game section's snoop setting
// taken for the local screen), the call's time limit, the caller's line
// unless the call is local, the game directory, and the empire and planet
// data bases. Errors end the program as each step defines. A caller gone
// before the data bases are loaded ends the program through the abnormal
// exit, which then saves nothing.
//
// The player program reads the game day after the parameters, tells the
// sysop when snooping starts off, and needs the two sorted lists as well.
// An unattended run (WithoutCaller) reads no user-information file and is
// local: nobody is connected, the console has it all.
struct CallerStartSteps {
  bool GameDayAfterParameters = false;
  void (*AfterSnoopSetting)() = nullptr;
  bool LoadSortedLists = false;
  bool WithoutCaller = false;
  bool NeedsCallerName = false;  // the caller's empire is found by his name
};
void StartCallerProgram(int argc, char* argv[], const CallerStartSteps& steps = {});
