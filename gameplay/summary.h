// Where the game stands, and the player's place in it; the choice of order
// for the standings table.
#pragma once

// The player form (preview_form clear) adds the player's own lines and
// places; main menu S and a known player's log-in, preview menu S.
void ShowSummary(bool preview_form);

// Main and preview menu O.
void StandingsMenu();
