// The game's side of the door framework: the routines it registers in
// FrameworkHooks and its two utility-menu entries.
#pragma once

// Binds all eleven hooks. Run by SetUpGameModel before anything can call one.
void RegisterGameHooks();

// Adds "V - Change <V>iew size" and "M - Change <M>ap width" to the utility
// menu, in that order.
void RegisterGameUtilityEntries();

// The game's AbnormalExit: closes the port unless local, saves the planet and
// then the empire data base, says so on the local screen, exit code 0.
[[noreturn]] void GameAbnormalExit();
