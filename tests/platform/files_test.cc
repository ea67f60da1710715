#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-files-XXXXXX";
    dir_ = mkdtemp(pattern);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void Touch(const std::string& name, const std::string& text = "x") {
    std::ofstream(name, std::ios::binary) << text;
  }
  static std::string ReadFileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

// A link the sysop set up where his parameter file sends a file (the
// bulletin) is followed, and what it points at keeps its permissions; the
// same link made after he last wrote the parameter file is not his setting.
TEST_F(FilesTest, ASysopsLinkIsFollowedOnlyWhenNoNewerThanHisParameterFile) {
  fs::create_directory("bbs");
  Touch("bbs/ranks.txt", "old");
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write |
                           fs::perms::group_read | fs::perms::group_write;
  fs::permissions("bbs/ranks.txt", shared);
  fs::create_symlink("bbs/ranks.txt", "kvrank.txt");
  Touch("KorvaPrm.Txt", "written after the link");
  TrustSysopLink("kvrank.txt", "KorvaPrm.Txt");
  WriteWholeFile("kvrank.txt", Bytes{'n', 'e', 'w'});
  EXPECT_TRUE(fs::is_symlink("kvrank.txt"));
  EXPECT_EQ(ReadWholeFile("bbs/ranks.txt"), (Bytes{'n', 'e', 'w'}));
  EXPECT_EQ(fs::status("bbs/ranks.txt").permissions() & fs::perms::all, shared);
  // No temporary is left beside the link or its target.
  EXPECT_EQ(std::distance(fs::directory_iterator("bbs"), fs::directory_iterator{}), 1);

  // The parameter file last written an hour before the link appeared.
  fs::last_write_time("KorvaPrm.Txt", fs::file_time_type::clock::now() - std::chrono::hours(1));
  WriteWholeFile("kvrank.txt", Bytes{'t', 'w', 'o'});
  EXPECT_FALSE(fs::is_symlink("kvrank.txt"));
  EXPECT_EQ(ReadWholeFile("kvrank.txt"), (Bytes{'t', 'w', 'o'}));
  EXPECT_EQ(ReadWholeFile("bbs/ranks.txt"), (Bytes{'n', 'e', 'w'}));
}

// Any other link in place of a game file: a whole write replaces the link,
// a read or an append stops the program and names the file; what the link
// points at is never touched.
TEST_F(FilesTest, AGameFileIsNeverReadOrWrittenThroughALink) {
  Touch("elsewhere", "keep");
  fs::create_symlink("elsewhere", "korvaes.dat");
  WriteWholeFile("korvaes.dat", Bytes{'z'});
  EXPECT_FALSE(fs::is_symlink("korvaes.dat"));
  EXPECT_EQ(ReadWholeFile("korvaes.dat"), Bytes{'z'});
  EXPECT_EQ(ReadFileText("elsewhere"), "keep");

  fs::create_symlink("elsewhere", "korvae.dat");
  EXPECT_EXIT((dup2(2, 1), ReadWholeFile("korvae.dat")), ::testing::ExitedWithCode(2),
              "cannot open \"korvae.dat\": it is a symbolic link");
  EXPECT_EXIT((dup2(2, 1), AppendToFile("korvae.dat", Bytes{1})), ::testing::ExitedWithCode(2),
              "cannot open \"korvae.dat\": it is a symbolic link");
  EXPECT_EQ(ReadFileText("elsewhere"), "keep");
  // The sysop's own files may be links.
  EXPECT_EQ(ReadSysopFile("korvae.dat"), (Bytes{'k', 'e', 'e', 'p'}));
}

// What the BBS hands over is read only when it is a regular file, without
// waiting for a writer, and only its start.
TEST_F(FilesTest, TheStartOfARegularFileOnly) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  fs::create_directory("folder");
  Touch("long", std::string(100000, 'x'));
  struct Case {
    const char* name;
    FileStart expected;
    size_t size;
  };
  for (const Case& c : {Case{"fifo", FileStart::NotAFile, 0}, Case{"/dev/zero", FileStart::NotAFile, 0},
                        Case{"folder", FileStart::NotAFile, 0}, Case{"absent", FileStart::Missing, 0},
                        Case{"long", FileStart::Read, 65536}}) {
    Bytes start{'?'};
    EXPECT_EQ(ReadFileStart(c.name, 65536, &start), c.expected) << c.name;
    EXPECT_EQ(start.size(), c.size) << c.name;
  }
  EXPECT_TRUE(FileExists("fifo"));  // looked at without waiting for a writer
}

TEST_F(FilesTest, AFolderOthersMayWriteTo) {
  fs::create_directory("game");
  for (auto [mode, open] : {std::pair{0700, false}, {0750, false}, {0770, true}, {0707, true},
                            {01777, false}, {01770, false}}) {
    fs::permissions("game", static_cast<fs::perms>(mode));
    EXPECT_EQ(FolderOpenToOthers("game"), open) << std::oct << mode;
  }
}
