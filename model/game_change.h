// A change to the game that spans several files (a game day, a launch, the
// save at the end of a session) becomes visible at one point: killed at any
// moment, the game is as before the change or as after it, never half.
#pragma once

// Every game file written between the two calls belongs to the change.
// Changes do not nest.
void BeginGameChange();
void CommitGameChange();
