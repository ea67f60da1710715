// What happened to the player's fleets and planets since he last deleted his
// results, and the deletion of his view of them.
#pragma once

// Main menu R and the log-in's "Review results".
void ReviewResults();
