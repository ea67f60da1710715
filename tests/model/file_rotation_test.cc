#include "model/file_rotation.h"

#include <gtest/gtest.h>

#include "game_directory.h"
#include "platform/files.h"

namespace {

const Bytes kBefore{'A', 'A'};
const Bytes kRebuilt{'B', 'B', 'B'};

class FileRotationTest : public GameDirectoryTest {
 protected:
  void Prepare() {
    Put("korvao.dat", kBefore);
    Put("korvao.dnw", kRebuilt);
  }
  void Rotate() { InChange([] { RotateFiles("korvao.dat", "korvao.dnw", "korvao.dxx"); }); }
  void Recover() { InChange([] { RecoverRotation("korvao.dat", "korvao.dnw", "korvao.dxx"); }); }
};

}  // namespace

TEST_F(FileRotationTest, NewContentsBecomeCurrentAndThePreviousStayBehind) {
  Prepare();
  Rotate();
  EXPECT_EQ(Get("korvao.dat"), kRebuilt);
  EXPECT_EQ(Get("korvao.dnw"), kBefore);
  EXPECT_EQ(Listing(), "korvao.dat korvao.dnw");
}

// A file left under the old name while the current file exists is stale: the
// rotation removes it instead of failing for good.
TEST_F(FileRotationTest, StaleOldFileIsRemoved) {
  Prepare();
  Put("korvao.dxx", Bytes{'X'});
  Rotate();
  EXPECT_EQ(Get("korvao.dat"), kRebuilt);
  EXPECT_EQ(Get("korvao.dnw"), kBefore);
  EXPECT_FALSE(Exists("korvao.dxx"));
}

// The program stopped after some of the three renames. Recovery before the
// next use gives back the contents from before the rotation, unless it had
// finished; recovering twice changes nothing more.
TEST_F(FileRotationTest, InterruptedRotationIsUndoneAtTheNextUse) {
  const struct {
    int renames_done;
    Bytes current, fresh;
  } cases[] = {
      {0, kBefore, kRebuilt},
      {1, kBefore, kRebuilt},
      {2, kBefore, kRebuilt},
      {3, kRebuilt, kBefore},
  };
  const char* steps[][2] = {
      {"korvao.dat", "korvao.dxx"}, {"korvao.dnw", "korvao.dat"}, {"korvao.dxx", "korvao.dnw"}};
  for (const auto& c : cases) {
    Prepare();
    for (int k = 0; k < c.renames_done; ++k) RenameFile(steps[k][0], steps[k][1]);
    Recover();
    EXPECT_EQ(Get("korvao.dat"), c.current) << c.renames_done;
    EXPECT_EQ(Get("korvao.dnw"), c.fresh) << c.renames_done;
    EXPECT_EQ(Listing(), "korvao.dat korvao.dnw") << c.renames_done;
    Recover();
    EXPECT_EQ(Get("korvao.dat"), c.current) << c.renames_done;
  }
}

// The recovery of the second state is itself two renames; stopping between
// them leaves the first state, which the next recovery completes.
TEST_F(FileRotationTest, InterruptedRecoveryIsCompletedByTheNext) {
  Put("korvao.dxx", kBefore);
  Put("korvao.dnw", kRebuilt);  // current -> new done, old -> current not yet
  Recover();
  EXPECT_EQ(Get("korvao.dat"), kBefore);
  EXPECT_EQ(Get("korvao.dnw"), kRebuilt);
  EXPECT_FALSE(Exists("korvao.dxx"));
}

TEST_F(FileRotationTest, AllThreePresentIsLeftForTheRotation) {
  Prepare();
  Put("korvao.dxx", Bytes{'X'});
  Recover();
  EXPECT_EQ(Get("korvao.dat"), kBefore);
  EXPECT_EQ(Get("korvao.dxx"), Bytes{'X'});
}

// A missing file stops the program before the first rename.
TEST_F(FileRotationTest, MissingFileIsFatalAndLeavesTheCurrentFile) {
  Put("korvao.dat", kBefore);
  Put("korvao.dxx", Bytes{'X'});
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        Rotate();
      },
      ::testing::ExitedWithCode(2), "korvao\\.dnw");
  EXPECT_EQ(Get("korvao.dat"), kBefore);
  EXPECT_EQ(Listing(), "korvao.dat korvao.dxx");

  // The current file missing while the old name holds it (an interrupted
  // rotation not yet recovered): the old file is kept.
  std::filesystem::rename("korvao.dat", "korvao.dnw");
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        Rotate();
      },
      ::testing::ExitedWithCode(2), "korvao\\.dat");
  EXPECT_EQ(Get("korvao.dxx"), Bytes{'X'});
}
