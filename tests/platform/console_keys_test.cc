// The keyboard of the stream console: standard input's bytes, terminal key
// sequences turned into 0 + the PC scan code, a lone ESC, the end of input.
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace {

struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    read_end = p[0];
    write_end = p[1];
  }
  ~Pipe() {
    CloseWriter();
    close(read_end);
  }
  void Send(std::string_view bytes) {
    EXPECT_EQ(write(write_end, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriter() {
    if (write_end >= 0) close(write_end);
    write_end = -1;
  }
};

// Each test leaves the console on the standard streams for the tests that
// follow.
class ConsoleKeys : public testing::Test {
 protected:
  void SetUp() override { screen_ = dup(STDERR_FILENO); }
  void TearDown() override {
    ConsoleOpen(false);
    close(screen_);
  }
  int screen_ = -1;
};

// Every key until the end of input, the final -1 included.
std::vector<int> KeysOf(std::string_view input, int screen) {
  Pipe keys;
  keys.Send(input);
  keys.CloseWriter();
  ConsoleOpenPlain(keys.read_end, screen);
  std::vector<int> out;
  for (int i = 0; i < 64; ++i) {
    out.push_back(ConsoleReadKey());
    if (out.back() < 0) break;
  }
  return out;
}

TEST_F(ConsoleKeys, DecodesTerminalSequences) {
  using K = std::vector<int>;
  const struct {
    const char* name;
    std::string input;
    K keys;
  } cases[] = {
      {"plain bytes", "Ab1 \r\x08\x7f", K{'A', 'b', '1', ' ', '\r', 8, 127, -1}},
      {"F1", "\x1bOP", K{0, kKeyF1, -1}},
      {"F1, other form", "\x1b[11~", K{0, kKeyF1, -1}},
      {"F5", "\x1b[15~", K{0, kKeyF5, -1}},
      {"F7", "\x1b[18~", K{0, kKeyF7, -1}},
      {"F9", "\x1b[20~", K{0, kKeyF9, -1}},
      {"F10", "\x1b[21~", K{0, kKeyF10, -1}},
      {"keys around a sequence", "a\x1b[15~b", K{'a', 0, kKeyF5, 'b', -1}},
      {"cursor up has its PC code", "\x1b[A", K{0, 72, -1}},
      {"lone ESC at the end", "x\x1b", K{'x', kKeyEscape, -1}},
      {"ESC before a letter", "\x1bq", K{kKeyEscape, 'q', -1}},
      {"ESC before an F key", "\x1b\x1bOP", K{kKeyEscape, 0, kKeyF1, -1}},
      {"unknown sequence", "\x1b[99~z", K{0, kExtendedKeyUnknown, 'z', -1}},
      {"unknown sequence with modifiers", "\x1b[1;5P", K{0, kExtendedKeyUnknown, -1}},
      {"unfinished sequence", "\x1b[1", K{kKeyEscape, '[', '1', -1}},
      {"NUL bytes are dropped", std::string("a\0b", 3), K{'a', 'b', -1}},
      {"end of input", "", K{-1}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeysOf(c.input, screen_), c.keys) << c.name;
}

TEST_F(ConsoleKeys, LoneEscapeWhenNothingFollowsInTime) {
  Pipe keys;
  ConsoleOpenPlain(keys.read_end, screen_);
  EXPECT_EQ(ConsoleKeyFd(), keys.read_end);
  EXPECT_FALSE(ConsoleKeyPressed());

  keys.Send("\x1b");
  EXPECT_TRUE(ConsoleKeyPressed());
  EXPECT_EQ(ConsoleReadKey(), kKeyEscape);  // the input stays open: decided by time

  keys.Send("\x1b[20~");
  EXPECT_EQ(ConsoleReadKey(), 0);
  EXPECT_TRUE(ConsoleKeyPressed());  // the second code is waiting
  EXPECT_EQ(ConsoleReadKey(), kKeyF9);
  EXPECT_FALSE(ConsoleKeyPressed());
  EXPECT_FALSE(ConsoleKeyboardEnded());

  keys.CloseWriter();
  EXPECT_TRUE(ConsoleKeyPressed());  // ReadKey will not wait: the input has ended
  EXPECT_EQ(ConsoleReadKey(), -1);
  EXPECT_TRUE(ConsoleKeyboardEnded());
  EXPECT_EQ(ConsoleKeyFd(), -1);  // nobody polls a dead descriptor
  EXPECT_EQ(ConsoleReadKey(), -1);
}

TEST_F(ConsoleKeys, ReadsOnlyWhatOneKeyNeeds) {
  // Bytes after the key stay in the descriptor, so poll() still sees them.
  Pipe keys;
  ConsoleOpenPlain(keys.read_end, screen_);
  keys.Send("ab");
  EXPECT_EQ(ConsoleReadKey(), 'a');
  pollfd p{ConsoleKeyFd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 1);
  EXPECT_EQ(ConsoleReadKey(), 'b');
}

}  // namespace
