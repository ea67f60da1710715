// A program built from the framework that asks one question and waits; the
// waiting test measures what it costs while nobody answers.
#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/hooks.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "platform/program_exit.h"

int main() {
  StartDoorFramework();
  Settings.LocalMode = true;
  Hooks.AbnormalExit = [] {
    WriteLocalLine("abnormal exit");
    ExitProgram(0);
  };
  bool yes = PromptYesNo("Keep waiting", true, DefaultsShown);
  PrintLine(yes ? "answered yes" : "answered no");
  EndProgramNormally();
}
