// The message system's part of every program's start-up.
#pragma once

// Empties the line list and its pool and registers the clean-up step that
// releases the lines when the program ends. Run once, at start-up.
void StartMessageSystem();
