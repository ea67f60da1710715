// A program on the sysop's console, told to end by SIGTERM (a shutdown) or
// SIGHUP (the terminal window closed) while it waits at a prompt: it ends its
// normal abnormal way, the data bases saved, and gives the terminal back in
// the modes it found it in.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "tests/harness/child_process.h"
#include "tests/harness/fd_io.h"
#include "tests/harness/pty_pair.h"
#include "tests/programs/game_fixture.h"

namespace {

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

TEST(LocalConsoleSignals, AProgramAtAPromptEndsSavedAndRestoresTheTerminal) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number == SIGTERM ? "SIGTERM" : "SIGHUP");
    ScratchDirectory dir;
    WriteCallFiles(dir, ParameterFileText(SmallGameSection()));
    ASSERT_EQ(CreateGame(dir).exit_code, 0);
    // The abnormal end saves the unedited arrays: the same bytes again.
    const DirectoryFiles before_files = FilesOf(dir);
    PtyPair console;
    termios before {};
    ASSERT_EQ(tcgetattr(console.slave, &before), 0);
    const std::string path = dir.path;
    ChildProcess editor = StartChild(
        [path] {
          if (chdir(path.c_str()) != 0) return 126;
          setenv("TERM", "xterm", 1);
          std::string program = ProgramPath("sysedit");
          execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
          return 127;
        },
        console.slave, console.slave, {console.master});
    const std::string screen = ReadUntil(console.master, "Edit Cmd");
    ASSERT_NE(screen.find("Edit Cmd"), std::string::npos) << screen;
    termios raw {};
    tcgetattr(console.slave, &raw);
    EXPECT_FALSE(SameModes(raw, before)) << "the editor runs the console in raw mode";

    kill(editor.pid, signal_number);
    ChildResult result = WaitChild(editor);

    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(ReadQuiet(console.master).find("Data saved after Abnormal Exit!"), std::string::npos);
    termios after {};
    ASSERT_EQ(tcgetattr(console.slave, &after), 0);
    EXPECT_TRUE(SameModes(after, before));
    EXPECT_EQ(FilesOf(dir), before_files);
    EXPECT_FALSE(PathExists(dir.PathOf("korvane.jnl")));
  }
}

}  // namespace
