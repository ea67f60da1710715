// The one-command door: the player program runs the day's maintenance
// itself before the session, in the same process, holding the game and the
// caller's line as it does for the session, so that nothing the caller
// types ahead is lost or echoed twice between two programs.
#pragma once

#include <string>

// When the day is due (a new date, the game not won): the maintenance run
// with its report to the caller, the data bases loaded and saved as it
// does. A caller who hangs up meanwhile does not stop it; his call then ends
// once it is done. Nothing when no day is due. Then, with a web folder, the
// game's web page as dailyexec writes it.
void RunMaintenanceFirst(const std::string& web_folder);
