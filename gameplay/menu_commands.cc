/*
 * Shows the full map on the caller's screen, passing ShowMap a writer merely to fill its last
 * parameter.
 */
#include "gameplay/menu_commands.h"

#include "model_door/map_render.h"
#include "platform/text_file.h"

void ShowMapToCaller() {
  TextWriter unused = CreateTextWriter("");
  ShowMap(true, false, unused);
}
