// The local console's three forms over one text-screen model: the full-screen
// form draws the model, the stream forms write the bytes as they come.
#include "platform/console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/console_curses.h"
#include "platform/console_keyboard.h"
#include "platform/end_signals.h"
#include "platform/console_text_window.h"
#include "platform/program_exit.h"

namespace {

// Stream output is written once this much has gathered.
constexpr size_t kOutputChunk = 4096;
// A screen that is written to but never flushed is still drawn this often.
constexpr long long kDrawIntervalMs = 100;

struct ConsoleState {
  ConsoleMode mode = ConsoleMode::Plain;
  bool screen_started = false;  // ncurses holds the terminal
  bool keys_due = false;        // a plain console on the sysop's terminal, no key read yet
  bool keys_held = false;       // that terminal gives keys one by one, unechoed
  termios held_modes{};         // that terminal's modes as found
  int out_fd = STDOUT_FILENO;
  int log_fd = -1;
  int copy_fd = -1;     // the --local-log file while the console is not detached
  std::string pending;  // stream output not yet written
  std::string copy_pending;
  long long last_draw_ms = 0;
  TextScreen screen;
  KeyboardReader keyboard;
};

ConsoleState console;
std::string local_log_path;  // set from the command line; else the environment's

// A program that has the console reports and ends through it.
[[maybe_unused]] const bool kLinked =
    (LinkLocalConsole({.WriteLine = ConsoleWriteLine, .Shutdown = ConsoleShutdown}), true);

void WriteOut(int fd, std::string_view text) {
  // Whatever the program wrote through stdio to the same stream goes first.
  std::fflush(fd == STDERR_FILENO ? stderr : stdout);
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the local screen is gone; nothing sensible is left to do
    text.remove_prefix(static_cast<size_t>(n));
  }
}

// The local log named on the command line gets every local line, so that the
// start-up errors of a door whose console nobody watches are kept.
void WriteCopy() {
  if (console.copy_fd >= 0 && !console.copy_pending.empty()) WriteOut(console.copy_fd, console.copy_pending);
  console.copy_pending.clear();
}

void WritePending() {
  WriteCopy();
  if (console.pending.empty()) return;
  if (console.out_fd < 0) {  // a detached console with nowhere to write
    console.pending.clear();
    return;
  }
  WriteOut(console.out_fd, console.pending);
  console.pending.clear();
}

void Draw() {
  console.last_draw_ms = MonotonicMilliseconds();
  DrawCursesScreen(console.screen);
}

void RedrawAfterSignal() {
  if (console.screen_started) Draw();
}

bool SameTerminal(int a, int b) {
  struct stat sa {}, sb {};
  return isatty(a) && isatty(b) && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 &&
         sa.st_rdev == sb.st_rdev;
}

// The terminal's size when it is below the 80 x 25 the screen needs, as a
// line saying so; empty when it is big enough or tells no size.
std::string TooSmallReport() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return "";
  if (size.ws_col >= 80 && size.ws_row >= 25) return "";
  return "The local screen is " + std::to_string(size.ws_col) + " x " + std::to_string(size.ws_row) +
         ", smaller than 80 x 25: the local console shows plain lines.\r\n";
}

void RestoreAtExit() {
  static bool exit_hook = false;
  if (!exit_hook) {
    exit_hook = true;
    std::atexit(ConsoleShutdown);
  }
}

// A plain console on the sysop's own terminal (one too small for the screen,
// or one the screen cannot drive):
// the program echoes and edits the answers itself and reads single keys and
// the function keys, so the terminal must neither echo nor wait for Enter.
// Output keeps its processing, so text written through stdio still lines up.
// Done at the first key wait: a run that only writes leaves the terminal alone.
void HoldKeysIfDue() {
  if (!console.keys_due) return;
  console.keys_due = false;
  if (console.mode != ConsoleMode::Plain || console.keyboard.fd != STDIN_FILENO) return;  // detached since
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    console.held_modes = modes;
    modes.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON);
    modes.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    console.keys_held = tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0;
  }
  if (!console.keys_held) {
    console.keyboard.delete_is_backspace = false;  // the terminal edits the line itself
    return;
  }
  RestoreAtExit();
}

void ReleaseKeys() {
  if (!console.keys_held) return;
  console.keys_held = false;
  tcsetattr(STDIN_FILENO, TCSANOW, &console.held_modes);
}

// The terminal is taken over at the first output or key wait, never earlier.
void StartScreenIfDue() {
  if (console.mode != ConsoleMode::Screen || console.screen_started) return;
  const std::string too_small = TooSmallReport();
  if (!too_small.empty() || !StartCursesScreen()) {
    console.pending += too_small;
    console.mode = ConsoleMode::Plain;
    console.keys_due = true;
    return;
  }
  RestoreAtExit();
  console.screen_started = true;
  console.screen.dirty_rows = ~0u;
  Draw();
}

void StopScreen(bool show_last_lines) {
  ReleaseKeys();
  if (console.screen_started) StopCursesScreen(console.screen, show_last_lines);
  console.screen_started = false;
  if (console.mode == ConsoleMode::Screen) console.mode = ConsoleMode::Plain;
}

void Reset(ConsoleMode mode, int key_fd, int screen_fd) {
  StopScreen(false);
  WritePending();
  if (console.log_fd >= 0) close(console.log_fd);
  if (console.copy_fd >= 0) close(console.copy_fd);
  console = ConsoleState{};
  if (!local_log_path.empty()) {
    console.copy_fd = open(local_log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  console.mode = mode;
  console.out_fd = screen_fd;
  ResetTextScreen(console.screen);
  OpenKeyboard(console.keyboard, key_fd, mode == ConsoleMode::Screen);
}

// The same terminal (by device) or the same pipe, socket or file.
bool SameFile(int a, int b) {
  struct stat sa {}, sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int OpenLocalLog(bool may_use_stderr) {
  const char* path = local_log_path.empty() ? std::getenv("KORVANE_LOCAL_LOG") : local_log_path.c_str();
  if (path == nullptr || *path == '\0') return -1;
  // Never through a symbolic link, which anyone who can write beside it may
  // have put there.
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && may_use_stderr) {
    WriteOut(STDERR_FILENO, std::string("Local log \"") + path + "\": " + FileErrorReason(errno) +
                                "; the local screen goes to standard error.\r\n");
  }
  return fd;
}

}  // namespace

void ConsoleOpen(bool allow_screen) {
  // Ended by SIGHUP or SIGTERM, a program still gives the terminal back as it
  // found it and leaves the game whole: it ends its own way.
  InstallEndSignals();
  bool screen = allow_screen && SameTerminal(STDIN_FILENO, STDOUT_FILENO);
  Reset(screen ? ConsoleMode::Screen : ConsoleMode::Plain, STDIN_FILENO, STDOUT_FILENO);
}

void ConsoleSetLocalLog(std::string_view path) { local_log_path = path; }

void ConsoleOpenPlain(int key_fd, int screen_fd) { Reset(ConsoleMode::Plain, key_fd, screen_fd); }

void ConsoleDetach() {
  if (console.mode == ConsoleMode::Detached) return;  // the local log stays as opened
  // Standard output is the caller's from now on: nothing more goes there.
  StopScreen(false);
  WritePending();
  if (console.copy_fd >= 0) close(console.copy_fd);  // the log is the console's own now
  console.copy_fd = -1;
  console.mode = ConsoleMode::Detached;
  // A BBS often gives the door one terminal or pipe as standard output and
  // standard error alike: then the local text goes to the log or nowhere.
  const bool stderr_is_callers = SameFile(STDERR_FILENO, STDOUT_FILENO) || SameFile(STDERR_FILENO, STDIN_FILENO);
  console.log_fd = OpenLocalLog(!stderr_is_callers);
  console.out_fd = console.log_fd >= 0 ? console.log_fd : stderr_is_callers ? -1 : STDERR_FILENO;
  OpenKeyboard(console.keyboard, -1, false);
}

ConsoleMode CurrentConsoleMode() { return console.mode; }

void ConsoleWrite(std::string_view text) {
  StartScreenIfDue();
  bool shown = console.mode == ConsoleMode::Screen || !WindowInStatusArea(console.screen);
  for (char c : text) PutScreenChar(console.screen, static_cast<uint8_t>(c));
  if (console.copy_fd >= 0 && !WindowInStatusArea(console.screen)) console.copy_pending += text;
  if (console.mode == ConsoleMode::Screen) {
    if (MonotonicMilliseconds() - console.last_draw_ms >= kDrawIntervalMs) Draw();
    return;
  }
  if (!shown) return;
  console.pending += text;
  if (console.pending.size() >= kOutputChunk) WritePending();
}

void ConsoleWriteLine(std::string_view line) {
  ConsoleWrite(line);
  ConsoleWrite("\r\n");
}

void ConsoleSetColours(int foreground, int background) {
  console.screen.attribute = ScreenAttribute(foreground, background);
}

void ConsoleSetWindow(int x1, int y1, int x2, int y2) {
  SetScreenWindow(console.screen, x1, y1, x2, y2);
}

void ConsoleClearWindow() { ClearScreenWindow(console.screen); }
void ConsoleClearToEndOfLine() { ClearScreenToEndOfLine(console.screen); }
void ConsoleGotoXY(int x, int y) { MoveScreenCursor(console.screen, x, y); }
int ConsoleWhereX() { return WindowColumn(console.screen); }
int ConsoleWhereY() { return WindowRow(console.screen); }
void ConsoleBell() { ConsoleWrite("\a"); }

void ConsoleFlush() {
  if (console.screen_started) {
    WriteCopy();
    Draw();
  } else {
    WritePending();
  }
}

int ConsoleKeyFd() {
  if (console.keyboard.fd < 0 || console.keyboard.ended) return -1;
  StartScreenIfDue();
  HoldKeysIfDue();
  return console.keyboard.fd;
}

bool ConsoleKeyPressed() {
  StartScreenIfDue();
  HoldKeysIfDue();
  ConsoleFlush();
  return KeyboardKeyWaiting(console.keyboard);
}

int ConsoleReadKey() {
  StartScreenIfDue();
  HoldKeysIfDue();
  ConsoleFlush();
  return ReadKeyboardKey(console.keyboard, RedrawAfterSignal);
}

bool ConsoleKeyboardEnded() {
  const KeyboardReader& k = console.keyboard;
  return k.ended && k.raw.empty() && k.keys.empty();
}

const TextScreen& ConsoleScreen() { return console.screen; }

void ConsoleShutdown() {
  if (console.screen_started) Draw();
  StopScreen(true);
  WritePending();
}
