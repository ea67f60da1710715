// The player's fleets in flight, two to a line, a page at a time.
#pragma once

// Main menu F.
void ListFleets();
