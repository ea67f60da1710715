// Someone who may write to the game directory puts a symbolic link in place
// of a file the programs write, pointing outside the game. Whatever the
// program, what the link points at is untouched: a file the program has to
// read first stops it with a line naming the file, before anything is
// changed; a file it only writes whole is replaced by a file of its own (and
// the sysop is told); the journal a link stands for is removed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/gameplay_fixture.h"

namespace {

enum class Outcome {
  Stops,     // exit 2 with the file error that names the link
  Replaced,  // the link gives way to the program's own file, with a line
  Removed,   // the link is gone, nothing in its place
};

struct LinkCase {
  const char* program;
  const char* file;
  Outcome outcome;
};

// The target is a file with known bytes, or nothing at all (a dangling link,
// which an open that creates would make).
struct Target {
  ScratchDirectory outside;
  std::string path;
  bool dangling = false;
  explicit Target(bool dangle) : path(outside.PathOf("target")), dangling(dangle) {
    if (!dangling) WriteFixture(path, "not the game's\n");
  }
  ::testing::AssertionResult Untouched() const {
    if (dangling) {
      if (PathExists(path)) return ::testing::AssertionFailure() << "target created";
      return ::testing::AssertionSuccess();
    }
    const std::string now = ReadFileText(path);
    if (now != "not the game's\n") return ::testing::AssertionFailure() << "target now: " << now;
    return ::testing::AssertionSuccess();
  }
};

bool IsLink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

const std::vector<InputStep> kLaunch = KnownPlayerCall({{"Main command", "l;aa;ab;25\r"}});

ProgramRun RunCase(const GameplayGame& game, const std::string& program) {
  if (program == "gameplay") return game.Play(kLaunch);
  RunRequest request;
  request.environment = {{"KORVANE_SEED", "5"}};
  request.timeout_seconds = 20;
  if (program == "sysedit") {
    // The map to the default file, allowed to overwrite it; then leave.
    request.steps = {{"Edit Cmd", "m\r"}, {"<[Y]/N> ", "\r"}, {"<[Y]/N> ", "\r"},
                     {"<[Y]/N> ", "\r"},  {"Map Width", "\r"}, {"Edit Cmd", "a\r"},
                     {"<Y/[N]> ", "y\r"}};
  }
  return RunProgram(ProgramPath(program), game.dir.path, request);
}

TEST(Links, NoProgramWritesThroughALinkInTheGameDirectory) {
  const LinkCase cases[] = {
      // A game day reads the data bases, orders, results, messages and the
      // day before it writes them.
      {"dailyexec", "korvae.dat", Outcome::Stops},
      {"dailyexec", "korvap.dat", Outcome::Stops},
      {"dailyexec", "korvao.dat", Outcome::Stops},
      {"dailyexec", "korvar.dat", Outcome::Stops},
      {"dailyexec", "korvam.dat", Outcome::Stops},
      {"dailyexec", "korvadat.txt", Outcome::Stops},
      {"dailyexec", "korvane.lck", Outcome::Stops},
      // It writes these whole, or clears them in its rotations.
      {"dailyexec", "korvaes.dat", Outcome::Replaced},
      {"dailyexec", "korvao.dnw", Outcome::Replaced},
      {"dailyexec", "korvam.dnw", Outcome::Replaced},
      {"dailyexec", "kvrank.txt", Outcome::Replaced},
      {"dailyexec", "korvao.dxx", Outcome::Removed},
      {"dailyexec", "korvam.dxx", Outcome::Removed},
      {"dailyexec", "korvane.jnl", Outcome::Removed},
      // A launch appends to the orders.
      {"gameplay", "korvao.dat", Outcome::Stops},
      {"gameplay", "korvane.lck", Outcome::Stops},
      {"gameplay", "korvae.dat", Outcome::Stops},
      {"gameplay", "korvar.dat", Outcome::Stops},
      // A new game writes every file whole.
      {"gameinit", "korvae.dat", Outcome::Replaced},
      {"gameinit", "korvaps.dat", Outcome::Replaced},
      {"gameinit", "korvar.dnw", Outcome::Replaced},
      {"gameinit", "korvam.dat", Outcome::Replaced},
      {"gameinit", "korvadat.txt", Outcome::Replaced},
      {"sysedit", "kvmap.txt", Outcome::Replaced},
  };
  for (const LinkCase& c : cases) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(c.program) + " with " + c.file + (dangling ? " dangling" : ""));
      GameplayGame game;
      game.Write();
      if (std::string(c.program) == "dailyexec") WriteGameDay(game.dir, 5, DateFromToday(-1));
      Target target(dangling);
      const std::string link = game.dir.PathOf(c.file);
      unlink(link.c_str());
      ASSERT_EQ(symlink(target.path.c_str(), link.c_str()), 0);
      ProgramRun run = RunCase(game, c.program);
      EXPECT_TRUE(target.Untouched());
      EXPECT_FALSE(run.timed_out);
      switch (c.outcome) {
        case Outcome::Stops:
          EXPECT_EQ(run.exit_code, 2) << run.out;
          // A link to nothing is no file to a program that first asks
          // whether the file is there.
          EXPECT_TRUE(run.out.find("File error: cannot open \"" + std::string(c.file) +
                                   "\": it is a symbolic link, and the game opens no file through one") !=
                          std::string::npos ||
                      (dangling && run.out.find("File error: cannot open \"" + std::string(c.file) +
                                                "\": No such file or directory") != std::string::npos))
              << run.out;
          EXPECT_TRUE(IsLink(link));
          break;
        case Outcome::Replaced:
          EXPECT_EQ(run.exit_code, 0) << run.out;
          EXPECT_NE(run.out.find("\"" + std::string(c.file) +
                                 "\" is a symbolic link: it is replaced by a file of the game's own,"
                                 " and what it points at is left alone."),
                    std::string::npos)
              << run.out;
          EXPECT_FALSE(IsLink(link));
          EXPECT_TRUE(PathExists(link));
          break;
        case Outcome::Removed:
          EXPECT_EQ(run.exit_code, 0) << run.out;
          EXPECT_FALSE(PathExists(link));
          break;
      }
    }
  }
}

// The sysop may link the bulletin into his BBS's folders: a link no newer
// than the parameter file that names the bulletin is his, and gets the
// standings; the same link made after he last wrote that file is not.
TEST(Links, TheBulletinFollowsTheSysopsOwnLinkOnly) {
  for (bool made_since : {false, true}) {
    SCOPED_TRACE(made_since ? "link newer than the parameter file" : "the sysop's link");
    GameplayGame game;
    game.Write();
    WriteGameDay(game.dir, 5, DateFromToday(-1));
    Target target(false);
    const std::string link = game.dir.PathOf("kvrank.txt");
    unlink(link.c_str());
    ASSERT_EQ(symlink(target.path.c_str(), link.c_str()), 0);
    const std::string parameters = game.dir.PathOf("KorvaPrm.Txt");
    const time_t now = time(nullptr);
    const struct timespec written[2] = {{now + (made_since ? -3600 : 3600), 0},
                                        {now + (made_since ? -3600 : 3600), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, parameters.c_str(), written, 0), 0);
    ProgramRun run = RunCase(game, "dailyexec");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    if (made_since) {
      EXPECT_TRUE(target.Untouched());
      EXPECT_FALSE(IsLink(link));
      EXPECT_NE(ReadFileText(link).find("Joe's Realm"), std::string::npos);
    } else {
      EXPECT_TRUE(IsLink(link));
      EXPECT_NE(ReadFileText(target.path).find("Joe's Realm"), std::string::npos);
    }
  }
}

// The local log is named on the command line; a link in its place is not
// followed: the lines go to standard error, and the sysop learns why.
TEST(Links, TheLocalLogIsNotWrittenThroughALink) {
  GameplayGame game;
  game.Write("1", "Fossil");
  Target target(true);
  const std::string log = game.dir.PathOf("door.log");
  ASSERT_EQ(symlink(target.path.c_str(), log.c_str()), 0);
  RunRequest request;
  request.arguments = {"--local-log", log};
  request.unset = {"KORVANE_LOCAL_LOG"};
  request.timeout_seconds = 20;
  ProgramRun run = RunProgram(ProgramPath("dailyexec"), game.dir.path, request);
  EXPECT_TRUE(target.Untouched());
  EXPECT_NE(run.err.find("Local log \"" + log + "\": it is a symbolic link"), std::string::npos)
      << run.err;
}

// A game directory that others may write to is named on the local console.
TEST(Links, AGameDirectoryOthersMayWriteToIsNamed) {
  GameplayGame game;
  game.Write();
  ASSERT_EQ(chmod(game.dir.path.c_str(), 0777), 0);
  ProgramRun run = RunCase(game, "dailyexec");
  chmod(game.dir.path.c_str(), 0700);
  EXPECT_EQ(run.exit_code, 0);
  char* real = realpath(game.dir.path.c_str(), nullptr);
  const std::string folder = real ? real : game.dir.path;
  free(real);
  EXPECT_NE(run.out.find("Warning: others than its owner may write to the game directory \"" + folder +
                         "\": they can change the game."),
            std::string::npos)
      << run.out;
}

}  // namespace
