// The game model's start-up step, the same in all four programs: run once,
// after the door framework's own start-up and before anything else of the
// game model.
#pragma once

inline constexpr const char* kGameTitle = "Korvane";
inline constexpr const char* kGameVersion = "2.05";

// Program identity and start time, the game's hooks, the default file names,
// the local screen (light grey on black, cleared, text window above the
// sysop's two status lines) and the random generator's seed.
void SetUpGameModel();
