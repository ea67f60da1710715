// sysedit: the sysop's editor, run at the local console in the game
// directory (with the parameter file's path as argument when it is not
// KorvaPrm.Txt there).
#include "door/command_line.h"
#include "door/door_session.h"
#include "door/utility_menu.h"
#include "messages/message_system.h"
#include "model_door/program_start.h"
#include "sysedit/sysop_editor.h"

int main(int argc, char* argv[]) {
  // The same command line as the other programs; sysedit never opens a line
  // to a caller, so a connection given there is not used.
  argc = ReadDoorCommandLine(argc, argv);
  StartDoorFramework({StartUtilityMenu, StartMessageSystem});
  StartProgram(argc, argv, {.FileNamesAfterParameters = true});
  SysopEditor();
}
