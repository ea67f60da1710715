// The parameter file: its door lines and its game section, read and checked
// as every program reads them at start.
#include <stdlib.h>
#include <unistd.h>

#include "door/door_settings.h"
#include "model/game_parameters.h"
#include "model_door/game_section.h"
#include "model_door/parameter_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/harness/scratch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchDirectory* dir = [] {
    auto* made = new ScratchDirectory;
    if (chdir(made->path.c_str()) != 0) abort();
    WriteFixture(made->PathOf("user.inf"), "Joe Caller\r\n2400\r\n1\r\n3600\r\n");
    SilenceConsole();
    return made;
  }();
  WriteFixture(dir->PathOf("KorvaPrm.Txt"), Text(data, size));
  Settings = DoorSettings{};
  Parameters = GameParameters{};
  char program[] = "fuzz";
  char* argv[] = {program, nullptr};
  RunUntilProgramEnds([&] {
    ReadDoorSettings(1, argv);
    ReadGameParameters();
  });
  DiscardGameSection();
  return 0;
}
