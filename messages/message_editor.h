// The message editor: writing, editing and sending a message to another
// player, reached from the main menu's C.
#pragma once

// One visit, from the addressee to Q. A message kept for later stays in
// storage for the next visit of the session.
void MessageEditor();
