// The stream consoles: exact transcripts of what reaches the screen stream,
// the status area kept out of them, and the detached console's log.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/console.h"

namespace {

// A screen stream in a temporary file, read back as bytes.
struct ScreenFile {
  std::string path;
  int fd = -1;
  ScreenFile() {
    char name[] = "/tmp/korvane-console-XXXXXX";
    fd = mkstemp(name);
    path = name;
  }
  ~ScreenFile() {
    close(fd);
    unlink(path.c_str());
  }
  std::string Text() const {
    std::string text;
    int in = open(path.c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(in);
    return text;
  }
};

// A keyboard that has already ended.
int EndedKeyboard() {
  int p[2];
  EXPECT_EQ(pipe(p), 0);
  close(p[1]);
  return p[0];
}

// A plain console on a screen file; whatever a test leaves unflushed is put
// out before the file goes.
class PlainConsole : public testing::Test {
 protected:
  void SetUp() override {
    keys_ = EndedKeyboard();
    ConsoleOpenPlain(keys_, screen.fd);
  }
  void TearDown() override {
    ConsoleShutdown();
    ConsoleOpen(false);  // back on the standard streams for the tests that follow
    close(keys_);
  }
  ScreenFile screen;

 private:
  int keys_ = -1;
};

TEST_F(PlainConsole, TranscriptHoldsTheBytesAsWritten) {
  ConsoleSetWindow(1, 1, 80, 23);
  ConsoleSetColours(7, 0);
  ConsoleClearWindow();
  ConsoleWriteLine("Welcome to Korvane");
  ConsoleSetColours(14, 1);
  ConsoleWrite("Box \xB3 bar\tend\x1b[0m");
  ConsoleClearToEndOfLine();
  ConsoleGotoXY(1, 5);
  ConsoleWriteLine("");
  ConsoleBell();
  ConsoleFlush();
  EXPECT_EQ(screen.Text(), "Welcome to Korvane\r\nBox \xB3 bar\tend\x1b[0m\r\n\a");
}

TEST_F(PlainConsole, StatusAreaIsNotShown) {
  ConsoleSetWindow(1, 1, 80, 23);
  ConsoleWrite("Command? ");
  int x = ConsoleWhereX(), y = ConsoleWhereY();
  // What the status line does: its own window, cleared, two lines, then back.
  ConsoleSetWindow(1, 24, 80, 25);
  ConsoleSetColours(14, 2);
  ConsoleClearWindow();
  ConsoleWriteLine(" On<CHAT>Off \xB3 F9 Snoop");
  ConsoleWrite(" F10  \xB3  Esc");
  ConsoleSetWindow(1, 1, 80, 23);
  ConsoleGotoXY(x, y);
  ConsoleWriteLine("Q");
  // The whole screen as a window is not the status area.
  ConsoleSetWindow(1, 1, 80, 25);
  ConsoleClearWindow();
  ConsoleWriteLine("Snoop Off!!");
  ConsoleFlush();
  EXPECT_EQ(screen.Text(), "Command? Q\r\nSnoop Off!!\r\n");
}

TEST_F(PlainConsole, CursorFollowsTheTextWindow) {
  ConsoleSetWindow(1, 1, 80, 23);
  ConsoleWrite("abc");
  EXPECT_EQ(ConsoleWhereX(), 4);
  EXPECT_EQ(ConsoleWhereY(), 1);
  ConsoleWriteLine("");
  ConsoleWrite("\b\b");  // stops at the window's left edge
  EXPECT_EQ(ConsoleWhereX(), 1);
  EXPECT_EQ(ConsoleWhereY(), 2);
  ConsoleGotoXY(10, 5);
  EXPECT_EQ(ConsoleWhereX(), 10);
  EXPECT_EQ(ConsoleWhereY(), 5);
  ConsoleGotoXY(81, 1);  // outside the window: ignored
  EXPECT_EQ(ConsoleWhereX(), 10);
}

TEST_F(PlainConsole, OutputWaitsForFlushUntilMuchHasGathered) {
  ConsoleWriteLine("first");
  EXPECT_EQ(screen.Text(), "");
  std::string block(5000, 'x');
  ConsoleWrite(block);
  EXPECT_EQ(screen.Text().size(), 7 + block.size());
  ConsoleWrite("tail");
  EXPECT_EQ(ConsoleReadKey(), -1);  // waiting for a key puts the output out first
  EXPECT_EQ(screen.Text(), "first\r\n" + block + "tail");  // nothing lost, nothing twice
}

TEST(DetachedConsole, WritesToTheLocalLogAndHasNoKeys) {
  ScreenFile log;
  ASSERT_EQ(write(log.fd, "earlier call\r\n", 14), 14);
  setenv("KORVANE_LOCAL_LOG", log.path.c_str(), 1);
  ScreenFile unused;
  int keys = EndedKeyboard();
  ConsoleOpenPlain(keys, unused.fd);
  ConsoleWriteLine("before");
  ConsoleDetach();
  unsetenv("KORVANE_LOCAL_LOG");
  ConsoleWriteLine("File error: cannot read \"korvae.dat\"");
  ConsoleSetWindow(1, 24, 80, 25);
  ConsoleWrite("status");
  ConsoleSetWindow(1, 1, 80, 23);
  ConsoleShutdown();
  EXPECT_EQ(unused.Text(), "before\r\n");
  EXPECT_EQ(log.Text(), "earlier call\r\nFile error: cannot read \"korvae.dat\"\r\n");
  EXPECT_EQ(CurrentConsoleMode(), ConsoleMode::Detached);
  EXPECT_EQ(ConsoleKeyFd(), -1);
  EXPECT_FALSE(ConsoleKeyPressed());
  EXPECT_EQ(ConsoleReadKey(), -1);
  EXPECT_FALSE(ConsoleKeyboardEnded());
  ConsoleOpen(false);
  close(keys);
}

// The FOSSIL family's choice and its opening both detach the console: the
// local log is opened, or its failure reported, once.
TEST(DetachedConsole, DetachingTwiceOpensTheLocalLogOnce) {
  ScreenFile errors;
  int saved_stderr = dup(STDERR_FILENO);
  dup2(errors.fd, STDERR_FILENO);
  setenv("KORVANE_LOCAL_LOG", "/nonexistent/korvane.log", 1);
  ConsoleDetach();
  ConsoleDetach();
  ConsoleWriteLine("local line");
  ConsoleShutdown();
  unsetenv("KORVANE_LOCAL_LOG");
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  EXPECT_EQ(errors.Text(),
            "Local log \"/nonexistent/korvane.log\": No such file or directory; the local screen goes "
            "to standard error.\r\nlocal line\r\n");
  ConsoleOpen(false);
}

}  // namespace
