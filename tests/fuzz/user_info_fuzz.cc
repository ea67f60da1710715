// The user-information file the BBS writes for each call.
#include "door/door_settings.h"
#include "model_door/parameter_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ScratchDirectory& dir = WorkingDirectory([](const ScratchDirectory& made) {
    WriteFixture(made.PathOf("KorvaPrm.Txt"),
                 "Test BBS\r\nL\r\nuser.inf\r\nkvrank.txt\r\n\r\n\r\nInter\r\nNOFLO\r\n");
    SilenceConsole();
  });
  WriteFixture(dir.PathOf("user.inf"), Text(data, size));
  Settings = DoorSettings{};
  char program[] = "fuzz";
  char* argv[] = {program, nullptr};
  RunUntilProgramEnds([&] { ReadDoorSettings(1, argv); });
  return 0;
}
