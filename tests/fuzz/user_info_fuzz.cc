// The user-information file the BBS writes for each call.
#include <stdlib.h>
#include <unistd.h>

#include "door/door_settings.h"
#include "model_door/parameter_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/harness/scratch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made at the first input and kept for the whole run: the current directory and the parameter
  // file, which names user.inf, stay the same, so each input replaces only user.inf.
  static ScratchDirectory* dir = [] {
    auto* made = new ScratchDirectory;
    if (chdir(made->path.c_str()) != 0) abort();
    WriteFixture(made->PathOf("KorvaPrm.Txt"),
                 "Test BBS\r\nL\r\nuser.inf\r\nkvrank.txt\r\n\r\n\r\nInter\r\nNOFLO\r\n");
    SilenceConsole();
    return made;
  }();
  WriteFixture(dir->PathOf("user.inf"), Text(data, size));
  Settings = DoorSettings{};
  char program[] = "fuzz";
  char* argv[] = {program, nullptr};
  // The result goes unread, so refusing the file passes too.
  RunUntilProgramEnds([&] { ReadDoorSettings(1, argv); });
  return 0;
}
