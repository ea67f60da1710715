// scripts/make-demo.sh as `make play` runs it.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/program_runner.h"
#include "tests/harness/scratch_files.h"

namespace {

// Runs the demo script through bash twice in one scratch directory, so the second run meets the
// game the first one left under demo/. The first run is judged by its output and by the files it
// leaves, the second by its message and an unchanged planet file.
ProgramRun MakeDemo(const ScratchDirectory& dir) {
  RunRequest request;
  request.arguments = {std::string(KORVANE_SOURCE_DIR) + "/scripts/make-demo.sh", "demo",
                       KORVANE_BIN_DIR};
  return RunProgram("/bin/bash", dir.path, request);
}

TEST(MakeDemoTest, SetsUpALocalGameAndKeepsItWhenRunAgain) {
  ScratchDirectory dir;
  ProgramRun first = MakeDemo(dir);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_NE(first.out.find("Sorted planets and saved"), std::string::npos);
  EXPECT_EQ(first.out.find("proposed"), std::string::npos) << "the demo's parameters are valid";
  EXPECT_EQ(FileSizeOf(dir.PathOf("demo/korvap.dat")), 50 * 59);
  EXPECT_EQ(FileSizeOf(dir.PathOf("demo/korvae.dat")), 10 * 187);
  EXPECT_EQ(ReadFileText(dir.PathOf("demo/KVCRED.TXT")),
            ReadFileText(std::string(KORVANE_SOURCE_DIR) + "/gameplay/KVCRED.TXT"));
  EXPECT_EQ(ReadFileText(dir.PathOf("demo/userinfo.txt")), "Demo Player\r\n38400\r\n1\r\n3600\r\n");
  for (const char* text : {"messages/MsgHelp.Txt", "model_door/KVRULES.TXT", "door/KVCOLOR.TXT",
                           "messages/MailHelp.Txt"}) {
    // The demo folder is flat, so the source folder is cut off at the first slash:
    // "messages/MsgHelp.Txt" is looked for as "demo/MsgHelp.Txt".
    const std::string name = std::string(text).substr(std::string(text).find('/') + 1);
    EXPECT_EQ(ReadFileText(dir.PathOf("demo/" + name)),
              ReadFileText(std::string(KORVANE_SOURCE_DIR) + "/" + text))
        << name;
  }

  // Taken before the second run; read any later, the last check would compare the file with
  // itself.
  const std::string planets = ReadFileText(dir.PathOf("demo/korvap.dat"));
  ProgramRun second = MakeDemo(dir);
  // Finding a game already there counts as success, not as a failure.
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_NE(second.out.find("already holds a game"), std::string::npos);
  EXPECT_EQ(ReadFileText(dir.PathOf("demo/korvap.dat")), planets);
}

}  // namespace
