// A program built from the framework that asks one question and waits; the
// waiting test measures what it costs while nobody answers. With the argument
// "caller" the question goes to a caller on standard input and output, else
// to the local keyboard and screen.
#include <string_view>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/hooks.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "platform/program_exit.h"
#include "serial/comm_driver.h"

int main(int argc, char** argv) {
  StartDoorFramework();
  Settings.LocalMode = !(argc > 1 && std::string_view(argv[1]) == "caller");
  if (!Settings.LocalMode) {
    SelectCommRoutines("F");
    Comm.OpenPort();
  }
  Hooks.AbnormalExit = [] {
    WriteLocalLine("abnormal exit");
    if (!Settings.LocalMode) Comm.ClosePort();
    ExitProgram(0);
  };
  bool yes = PromptYesNo("Keep waiting", true, DefaultsShown);
  PrintLine(yes ? "answered yes" : "answered no");
  EndProgramNormally();
}
