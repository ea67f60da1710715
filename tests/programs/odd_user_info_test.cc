// What the BBS hands the door, and what a data base holds, as a careless
// sysop or a hostile player may leave it: a drop file that is no file or
// never ends, a caller without a name, control codes in names.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/programs/gameplay_fixture.h"

namespace {

const std::string kRefusedUserInfo = CrLfLines({" Parameter given for user info, \"user.inf\" is invalid",
                                                " Check the third line of: \"KorvaPrm.Txt\" for errors"});

// The game's files, the user-information file aside (a FIFO cannot be read
// without a writer).
DirectoryFiles GameFilesOf(const GameplayGame& game) {
  DirectoryFiles files;
  for (const std::string& name : ListDirectory(game.dir.path)) {
    if (name != "user.inf") files[name] = ReadFileText(game.dir.PathOf(name));
  }
  return files;
}

ProgramRun Call(const GameplayGame& game) {
  RunRequest request;
  request.timeout_seconds = 10;
  return RunProgram(ProgramPath("gameplay"), game.dir.path, request);
}

// A FIFO would block the open for ever, a device would be read without end,
// a huge line would be taken whole: each ends at once with the line of a
// user-information file that cannot be used, and no game file is touched.
TEST(OddUserInfo, NoFileOrNoEndIsRefusedAtOnce) {
  ScratchDirectory outside;
  ASSERT_EQ(mkfifo(outside.PathOf("fifo").c_str(), 0600), 0);
  const std::string huge = outside.PathOf("huge");
  WriteFixture(huge, std::string(20 * 1024 * 1024, 'x'));
  struct Case {
    std::string points_at;
    std::string lines;
  };
  const Case cases[] = {
      {outside.PathOf("fifo"), kRefusedUserInfo},
      {"/dev/zero", kRefusedUserInfo},
      {outside.path, kRefusedUserInfo},  // a folder
      // One line without end: its start is the name, and the time it never
      // reaches is no number.
      {huge, CrLfLines({" Parameter given for user time, \"\" is invalid",
                        " Check the fourth line of: \"user.inf\" for errors"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points_at);
    GameplayGame game;
    game.Write();
    unlink(game.dir.PathOf("user.inf").c_str());
    ASSERT_EQ(symlink(c.points_at.c_str(), game.dir.PathOf("user.inf").c_str()), 0);
    const DirectoryFiles before = GameFilesOf(game);
    ProgramRun run = Call(game);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find(c.lines), std::string::npos) << run.out;
    EXPECT_EQ(GameFilesOf(game), before);
  }
}

// Every such caller would share one empire: he is refused, in the game's own
// file and in a drop file alike.
TEST(OddUserInfo, AnEmptyOrBlankCallerNameIsRefused) {
  const std::string door32 = "0\r\n0\r\n38400\r\nSome BBS\r\n3\r\n \r\n \r\n10\r\n60\r\n1\r\n1\r\n";
  for (const std::string& user_info : {std::string("\r\n2400\r\n1\r\n3600\r\n"),
                                       std::string("   \t\r\n2400\r\n1\r\n3600\r\n"), door32}) {
    SCOPED_TRACE(user_info);
    GameplayGame game;
    game.Write();
    WriteFixture(game.dir.PathOf("user.inf"), user_info);
    const DirectoryFiles before = GameFilesOf(game);
    ProgramRun run = Call(game);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find(CrLfLines({" The caller's name in \"user.inf\" is empty or blank:",
                                      " every caller needs a name of his own to play under."})),
              std::string::npos)
        << run.out;
    EXPECT_EQ(GameFilesOf(game), before);
  }
}

// An escape sequence put into another empire's name in korvae.dat (by hand,
// or by an older program) reaches Joe's standings as blanks and text.
TEST(OddUserInfo, ControlCodesInAStoredNameReachNoOtherCaller) {
  GameplayGame game;
  game.empires[1].Name = "Rival\x1b[2J\x07Reach";
  game.empires[1].PlayerName = "Rita\x1b]0;owned\x07";
  game.Write();
  ProgramRun run = game.Play(KnownPlayerCall({{"Main command", "o;i\r"}}));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.out.find('\x07'), std::string::npos);
  EXPECT_NE(run.out.find("Rival [2J Reach"), std::string::npos) << run.out;
}

// The caller's name from the drop file is shown on the sysop's console (and
// stored) with its control codes as blanks.
TEST(OddUserInfo, ControlCodesInTheCallersNameAreBlanksOnTheConsole) {
  GameplayGame game;
  game.Write();
  game.WriteUserInfo("New\x1b[2JPlayer\x07");
  ProgramRun run = game.Play({{"Preview menu command", "q\r"}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.out.find('\x07'), std::string::npos);
  EXPECT_NE(run.out.find("New [2JPlayer"), std::string::npos) << run.out;
}

}  // namespace
