// The game model's start-up, one recipe for the four programs: run after the
// door framework's own start-up (gameinit, which talks only to the local
// console, opens just that), with the few differences of order between the
// programs given as data.
#pragma once

// In order: the game model's set-up step; the data base file names, unless
// they come after the parameters; the game day, if it comes first; the
// parameter and user-information files; a warning when others may write to
// the game directory, and the bulletin's place taken as the sysop's
// (files.h); the file names, if they come now; for a program that serves a
// caller, the game section's snoop setting taken for the local screen; the
// game day, if it comes after the parameters.
// Errors so far are reported on the local console and end the program with
// their exit codes.
//
// A program that serves a caller goes on: the call's time limit, the
// caller's line unless the call is local, and the game opened
// (model_door/game_directory.h: held for a moment, what an earlier program
// left unfinished completed, the records read, the game let go). A caller
// gone before the data bases are loaded ends the program through the
// abnormal exit, which then saves nothing.
//
// The four programs:
//   gameplay   {.GameDay = AfterParameters, .ServesCaller, .AfterSnoopSetting, .LoadSortedLists,
//               .NeedsCallerName}
//   dailyexec  {.GameDay = BeforeDoorSettings, .ServesCaller}
//   gameinit   {}  (its own work is one change that creates the game)
//   sysedit    {.FileNamesAfterParameters}  (its editor opens the game itself)

// When the game day is read at start-up (a caller's program reads it again
// once it holds the game directory).
enum class EarlyGameDayRead { Not, BeforeDoorSettings, AfterParameters };

struct StartSteps {
  bool FileNamesAfterParameters = false;
  EarlyGameDayRead GameDay = EarlyGameDayRead::Not;
  bool ServesCaller = false;
  // For a program that serves a caller: run once the snoop setting is taken;
  // the two sorted lists loaded with the data bases; an unattended run
  // (WithoutCaller) reads no user-information file and is local: nobody is
  // connected, the console has it all.
  void (*AfterSnoopSetting)() = nullptr;
  bool LoadSortedLists = false;
  bool WithoutCaller = false;
  bool NeedsCallerName = false;  // the caller's empire is found by his name
};
void StartProgram(int argc, char* argv[], const StartSteps& steps);
