#include "platform/file_change.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournal = "game.jnl";

Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A journal as a committing program writes it: each field ends in NUL.
std::string JournalOf(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) text += field + '\0';
  return text;
}

class FileChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-change-XXXXXX";
    dir_ = mkdtemp(pattern);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    DropFileChange();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void Put(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  static std::string Text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_, old_;
};

// Inside a change the program sees what it wrote; the disk shows none of it
// until the commit, and then all of it, with nothing else left behind.
TEST_F(FileChangeTest, WritesAppendsRenamesAndRemovalsAppearTogetherAtTheCommit) {
  Put("current", "old orders");
  Put("results", "r1");
  Put("stale", "x");
  BeginFileChange(kJournal);
  WriteWholeFile("fresh", B("new orders"));
  AppendToFile("results", B("r2"));
  // A rotation: current -> old, fresh -> current, old -> fresh.
  RenameFile("current", "old");
  RenameFile("fresh", "current");
  RenameFile("old", "fresh");
  RemoveFileIfPresent("stale");
  WriteWholeFile("day", B("2"));

  EXPECT_EQ(ReadWholeFile("current"), B("new orders"));
  EXPECT_EQ(ReadWholeFile("fresh"), B("old orders"));
  EXPECT_EQ(ReadWholeFile("results"), B("r1r2"));
  EXPECT_FALSE(FileExists("old"));
  EXPECT_FALSE(FileExists("stale"));
  EXPECT_EQ(FileSize("day"), 1);
  // The live files are untouched, whatever links or temporaries exist.
  EXPECT_EQ(Text("current"), "old orders");
  EXPECT_EQ(Text("results"), "r1");
  EXPECT_TRUE(fs::exists("stale"));
  EXPECT_FALSE(fs::exists("day"));

  CommitFileChange();

  EXPECT_FALSE(FileChangeOpen());
  EXPECT_EQ(Names(), (std::vector<std::string>{"current", "day", "fresh", "results"}));
  EXPECT_EQ(Text("current"), "new orders");
  EXPECT_EQ(Text("fresh"), "old orders");
  EXPECT_EQ(Text("results"), "r1r2");
  EXPECT_EQ(Text("day"), "2");
}

// A file the change only renamed is linked, not copied: appending to it
// afterwards must not reach the live file through the shared link.
TEST_F(FileChangeTest, AppendingToARenamedFileLeavesTheLiveFileAlone) {
  Put("messages", "m1");
  BeginFileChange(kJournal);
  RenameFile("messages", "copy");
  AppendToFile("copy", B("m2"));
  EXPECT_EQ(Text("messages"), "m1");
  DropFileChange();
  EXPECT_EQ(Names(), std::vector<std::string>{"messages"});
  EXPECT_EQ(Text("messages"), "m1");
}

// A program that ends without committing leaves the files as they were and
// its temporaries, which the next one removes; only the temporaries go (a
// sysop's copy named like an older version's temporaries stays).
TEST_F(FileChangeTest, StaleTemporariesAreRemovedAndNothingElse) {
  Put("korvae.dat", "empires");
  Put("korvae.dat.kvtmp-Ab3xQ9", "half");
  Put("korvae.dat.backup", "the sysop's");
  Put("korvae.dat.kvtmp-toolong", "not ours");
  Put("kvmap.txt.kvtmp-M4pM4p", "half a map");
  RemoveTemporariesOf("korvae.dat");
  EXPECT_EQ(Names(), (std::vector<std::string>{"korvae.dat", "korvae.dat.backup",
                                               "korvae.dat.kvtmp-toolong", "kvmap.txt.kvtmp-M4pM4p"}));
  RemoveTemporariesIn(".");
  EXPECT_EQ(Names(), (std::vector<std::string>{"korvae.dat", "korvae.dat.backup",
                                               "korvae.dat.kvtmp-toolong"}));
}

// A journal is renamed into place only when whole; a damaged one names
// nothing to finish and goes, and so do its temporaries.
TEST_F(FileChangeTest, AJournalThatIsNotWholeIsDiscarded) {
  Put("korvae.dat", "empires");
  Put("korvae.dat.kvtmp-Ab3xQ9", "new empires");
  Put(kJournal, JournalOf({"korvane change 1", "put", "korvae.dat.kvtmp-Ab3xQ9", "korvae.dat"}));
  EXPECT_FALSE(CompleteFileChange(kJournal));
  RemoveTemporariesOf("korvae.dat");
  EXPECT_EQ(Names(), std::vector<std::string>{"korvae.dat"});
  EXPECT_EQ(Text("korvae.dat"), "empires");
}

// The renames of a committed journal, some done already by a program that
// was stopped among them, are finished by the next.
TEST_F(FileChangeTest, ACommittedJournalIsCompleted) {
  Put("korvae.dat", "new empires");  // its rename was done
  Put("korvap.dat", "planets");
  Put("korvap.dat.kvtmp-Pl4n3t", "new planets");
  Put("korvao.dxx", "left over");
  Put(kJournal, JournalOf({"korvane change 1", "put", "korvae.dat.kvtmp-Emp1r3", "korvae.dat",
                           "put", "korvap.dat.kvtmp-Pl4n3t", "korvap.dat", "remove", "korvao.dxx",
                           "end"}));
  EXPECT_TRUE(CompleteFileChange(kJournal));
  EXPECT_EQ(Names(), (std::vector<std::string>{"korvae.dat", "korvap.dat"}));
  EXPECT_EQ(Text("korvae.dat"), "new empires");
  EXPECT_EQ(Text("korvap.dat"), "new planets");
  EXPECT_FALSE(CompleteFileChange(kJournal));
}

}  // namespace
