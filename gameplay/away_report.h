// What happened to a returning player's empire beyond the results of its
// fleets: the plague on its planets, the plague and the losses of absence,
// and the loss of its last planet. Lines only when there is something to say.
#pragma once

// After the results, before the messages; from the events file.
void ReportWhileAway();
