// Find and replace over a range of the message's lines, each occurrence
// changed, skipped or all changed at the player's answer.
#pragma once

// Asks for the range, the target and the replacement, then goes through the
// lines. Installs its own letters for the question and leaves the editor's
// letters installed again, with H as the default.
void EditRange();
