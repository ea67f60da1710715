/*
 * Sets up empty line lists at start-up and registers their release.
 */
#include "messages/message_system.h"

#include "messages/message_lines.h"
#include "platform/program_exit.h"

void StartMessageSystem() {
  ResetMessageLists();
  RegisterCleanup(ReleaseAllLines);
}
