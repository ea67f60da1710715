/*
 * Exercises the file helpers against a real directory: caseless name lookup, whole-file writes,
 * appends, renames, removals and the two ways a failure is reported. The fixture makes a fresh
 * temporary directory current for each test, so the relative names in the tests resolve there.
 * Files are set up with the standard library, whose names are case-sensitive here, and then
 * reached through the helpers in another case.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array is needed because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/korvane-files-XXXXXX";
    dir_ = mkdtemp(pattern);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The current directory belongs to the whole process, so it is restored before the temporary
    // one is deleted.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void Touch(const std::string& name, const std::string& text = "x") {
    std::ofstream(name, std::ios::binary) << text;
  }
  fs::path dir_, old_;
};

TEST_F(FilesTest, NamesAreFoundIgnoringCaseComponentByComponent) {
  fs::create_directory("Games");
  Touch("Games/kvcred.txt");
  Touch("korvaprm.txt");
  EXPECT_EQ(ResolveFileName("KorvaPrm.Txt"), "korvaprm.txt");
  EXPECT_EQ(ResolveFileName("GAMES/KVCRED.TXT"), "Games/kvcred.txt");
  EXPECT_EQ(ResolveFileName(dir_.string() + "/GAMES/KVCRED.TXT"),
            dir_.string() + "/Games/kvcred.txt");
  // The lookup ignores case but does not search subdirectories: the file is in Games, not here.
  EXPECT_TRUE(FileExists("KVCRED.TXT") == false);
  EXPECT_TRUE(FileExists("games/KVCRED.txt"));
  // A name with no match keeps the case it was given.
  EXPECT_EQ(ResolveFileName("GAMES/New.Txt"), "Games/New.Txt");
  EXPECT_EQ(ResolveFileName("Missing/New.Txt"), "Missing/New.Txt");
}

TEST_F(FilesTest, ExactNameWinsOverCaselessMatch) {
  // Needs a case-sensitive file system, where these are two separate files.
  Touch("a.dat", "lower");
  Touch("A.DAT", "upper");
  EXPECT_EQ(ResolveFileName("A.DAT"), "A.DAT");
  EXPECT_EQ(ResolveFileName("a.dat"), "a.dat");
}

TEST_F(FilesTest, WholeFileWriteReplacesAndAppendExtends) {
  Touch("KORVAO.DAT", "ab");
  AppendToFile("korvao.dat", Bytes{'c'});
  EXPECT_EQ(ReadWholeFile("korvao.dat"), (Bytes{'a', 'b', 'c'}));
  WriteWholeFile("korvao.dat", Bytes{'z'});
  EXPECT_EQ(ReadWholeFile("KORVAO.DAT"), Bytes{'z'});
  // The standard library compares case exactly, so this shows that KORVAO.DAT kept its name and no
  // lower-case twin was made.
  EXPECT_FALSE(fs::exists("korvao.dat"));  // written over the existing name
  EXPECT_EQ(FileSize("korvao.dat"), 1);
  // No temporary file is left behind.
  int entries = 0;
  for (auto& e : fs::directory_iterator(".")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, RenameAndRemove) {
  Touch("one");
  RenameFile("ONE", "two");
  EXPECT_TRUE(FileExists("two"));
  EXPECT_FALSE(FileExists("one"));
  RemoveFileIfPresent("TWO");
  // The file is already gone by now; removing an absent name must pass quietly.
  RemoveFileIfPresent("two");
  EXPECT_FALSE(FileExists("two"));
}

TEST_F(FilesTest, MissingFileIsFatalWithNameOperationAndReason) {
  // The local console is standard output; route it to stderr for the matcher.
  EXPECT_EXIT((dup2(2, 1), ReadWholeFile("korvae.dat")), ::testing::ExitedWithCode(2),
              "cannot open \"korvae.dat\": No such file or directory");
  // Appending does not create a missing file. The statement runs in a child process, so neither
  // its exit nor the dup2 affects this one.
  EXPECT_EXIT((dup2(2, 1), AppendToFile("korvar.dat", Bytes{1})), ::testing::ExitedWithCode(2),
              "cannot open \"korvar.dat\": No such file");
}

TEST_F(FilesTest, WriteThatMayFailHandsBackWhatStoppedIt) {
  const Bytes map{'m', 'a', 'p'};
  FileFailure ok = TryWriteWholeFile("Map.Txt", map);
  EXPECT_EQ(ok.errno_value, 0);
  EXPECT_EQ(ReadWholeFile("map.txt"), map);

  FileFailure missing_dir = TryWriteWholeFile("no/such/map.txt", map);
  // The operation names the step that failed: "create" when the directory is missing, "replace"
  // when the finished temporary cannot take the target's place.
  EXPECT_EQ(missing_dir.operation, "create");
  EXPECT_EQ(missing_dir.errno_value, ENOENT);

  // The temporary is made, then cannot replace a directory: it is removed.
  fs::create_directory("maps");
  FileFailure onto_dir = TryWriteWholeFile("maps", map);
  EXPECT_EQ(onto_dir.operation, "replace");
  EXPECT_NE(onto_dir.errno_value, 0);
  EXPECT_TRUE(fs::is_directory("maps"));
  int entries = 0;
  // Iterating over "." yields paths that begin with "./", hence the form of the name compared.
  for (const auto& entry : fs::directory_iterator(".")) entries += entry.path() != "./maps";
  EXPECT_EQ(entries, 1);  // Map.Txt alone
}

TEST_F(FilesTest, WholeFileWriteKeepsLinksAndPermissions) {
  fs::create_directory("bbs");
  Touch("bbs/ranks.txt", "old");
  // Group write is a bit the common umask 022 strips from new files, so a replacement keeps it
  // only if the mode is carried over.
  fs::permissions("bbs/ranks.txt", fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::group_write);
  fs::create_symlink("bbs/ranks.txt", "kvrank.txt");
  // The write has to land on the link's target; a rename onto kvrank.txt itself would put a plain
  // file where the link was.
  WriteWholeFile("kvrank.txt", Bytes{'n', 'e', 'w'});
  EXPECT_TRUE(fs::is_symlink("kvrank.txt"));
  EXPECT_EQ(ReadWholeFile("bbs/ranks.txt"), (Bytes{'n', 'e', 'w'}));
  EXPECT_EQ(fs::status("bbs/ranks.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::group_write);
  // No temporary is left beside the link or its target.
  EXPECT_EQ(std::distance(fs::directory_iterator("bbs"), fs::directory_iterator{}), 1);
}
