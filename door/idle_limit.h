// The inactivity limit: a remote caller who types nothing for
// Settings.IdleMinutes (0: no limit) is warned a minute before, then let go
// through the framework's abnormal exit, which saves the data bases, so that
// an idle caller never holds the game for hours.
#pragma once

// A key came from the caller or the sysop: the idle time starts again.
void NoteActivity();

// Called at every wake-up while waiting for a key; may warn, may end the call.
void CheckIdleCaller();
