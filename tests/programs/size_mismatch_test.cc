// A parameter file that no longer matches the game it points at (more
// empires than the data base holds) stops every program that loads the game
// with the two lines that name the file, exit code 0, and nothing changed.
#include <gtest/gtest.h>

#include "tests/programs/game_fixture.h"

TEST(SizeMismatch, EveryProgramThatLoadsTheGameStopsBeforeChangingIt) {
  const char kLines[] =
      "Error, NumEmp parm (6) does not match file size\r\n"
      "   of Empire data base file: korvae.dat\r\n";
  for (const char* program : {"dailyexec", "sysedit"}) {
    SCOPED_TRACE(program);
    ScratchDirectory dir;
    GameSection section = SmallGameSection();
    WriteCallFiles(dir, ParameterFileText(section));
    ASSERT_EQ(CreateGame(dir).exit_code, 0);
    WriteFixture(dir.PathOf("korvadat.txt"), "1\r\n01/01/2000\r\n");  // a day is due
    SetSectionValue(section, "Empires", "6");
    WriteCallFiles(dir, ParameterFileText(section));
    const auto before = FilesOf(dir);

    ProgramRun run = RunProgram(ProgramPath(program), dir.path);

    EXPECT_EQ(run.exit_code, 0);
    ASSERT_GE(run.out.size(), sizeof kLines - 1) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - (sizeof kLines - 1)), kLines) << run.out;
    EXPECT_EQ(FilesOf(dir), before);
  }
}
