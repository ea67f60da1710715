// The main menu: the player's commands, from the log-in until he quits.
#pragma once

// CommandSet := the main menu's letters, H the default.
void InstallMainMenuLetters();

// "Main command" until the player confirms Q.
void RunMainMenu();
