// FrameworkHooks: the routines through which the framework reaches the game.
// The game binds every entry at start-up, before any framework routine that
// calls one can run; the framework supplies no defaults.
#pragma once

#include <cstdint>
#include <string>

struct FrameworkHooks {
  int16_t (*CurrentPlayer)() = nullptr;
  int16_t (*EmpireCount)() = nullptr;
  int16_t (*CurrentDay)() = nullptr;
  std::string (*CurrentEmpireName)() = nullptr;
  std::string (*EmpireName)(int16_t empire) = nullptr;
  void (*ListPlayers)() = nullptr;
  void (*UtilityMenu)() = nullptr;
  void (*ToggleExpert)() = nullptr;
  void (*ToggleAnsi)() = nullptr;
  // Leaves ok false when it is false on entry.
  void (*EmpireActive)(int16_t empire, bool& ok) = nullptr;
  // Closes the port unless local, saves the planet then the empire data base,
  // says so on the local screen and ends with exit code 0. Never returns.
  void (*AbnormalExit)() = nullptr;
  // Optional: run before every menu's prompt and again once its command is
  // read (the player program catches up there with what other nodes
  // changed, and tells its caller), so that a command works on the game as
  // it is when the caller gives it.
  void (*CatchUp)() = nullptr;
};

// Bound by the game model's set-up step.
extern FrameworkHooks Hooks;
