// What the main and the preview menu's tables share.
#pragma once

// The full map to the caller, after the capture question.
void ShowMapToCaller();
