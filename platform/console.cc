// The local console's three forms over one text-screen model: the full-screen
// form draws the model, the stream forms write the bytes as they come.
#include "platform/console.h"

#include <fcntl.h>
#include <sys/stat.h>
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
  int out_fd = STDOUT_FILENO;
  int log_fd = -1;
  std::string pending;  // stream output not yet written
  long long last_draw_ms = 0;
  TextScreen screen;
  KeyboardReader keyboard;
};

ConsoleState console;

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

void WritePending() {
  if (console.pending.empty()) return;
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

// The terminal is taken over at the first output or key wait, never earlier.
void StartScreenIfDue() {
  if (console.mode != ConsoleMode::Screen || console.screen_started) return;
  if (!StartCursesScreen()) {
    console.mode = ConsoleMode::Plain;
    console.keyboard.delete_is_backspace = false;
    return;
  }
  static bool exit_hook = false;
  if (!exit_hook) {
    exit_hook = true;
    std::atexit(ConsoleShutdown);
  }
  console.screen_started = true;
  console.screen.dirty_rows = ~0u;
  Draw();
}

void StopScreen(bool show_last_lines) {
  if (console.screen_started) StopCursesScreen(console.screen, show_last_lines);
  console.screen_started = false;
  if (console.mode == ConsoleMode::Screen) console.mode = ConsoleMode::Plain;
}

void Reset(ConsoleMode mode, int key_fd, int screen_fd) {
  StopScreen(false);
  WritePending();
  if (console.log_fd >= 0) close(console.log_fd);
  console = ConsoleState{};
  console.mode = mode;
  console.out_fd = screen_fd;
  ResetTextScreen(console.screen);
  OpenKeyboard(console.keyboard, key_fd, mode == ConsoleMode::Screen);
}

int OpenLocalLog() {
  const char* path = std::getenv("KORVANE_LOCAL_LOG");
  if (path == nullptr || *path == '\0') return -1;
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    WriteOut(STDERR_FILENO, std::string("Local log \"") + path + "\": " + std::strerror(errno) +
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

void ConsoleOpenPlain(int key_fd, int screen_fd) { Reset(ConsoleMode::Plain, key_fd, screen_fd); }

void ConsoleDetach() {
  if (console.mode == ConsoleMode::Detached) return;  // the local log stays as opened
  // Standard output is the caller's from now on: nothing more goes there.
  StopScreen(false);
  WritePending();
  console.mode = ConsoleMode::Detached;
  console.log_fd = OpenLocalLog();
  console.out_fd = console.log_fd >= 0 ? console.log_fd : STDERR_FILENO;
  OpenKeyboard(console.keyboard, -1, false);
}

ConsoleMode CurrentConsoleMode() { return console.mode; }

void ConsoleWrite(std::string_view text) {
  StartScreenIfDue();
  bool shown = console.mode == ConsoleMode::Screen || !WindowInStatusArea(console.screen);
  for (char c : text) PutScreenChar(console.screen, static_cast<uint8_t>(c));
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
    Draw();
  } else {
    WritePending();
  }
}

int ConsoleKeyFd() {
  if (console.keyboard.fd < 0 || console.keyboard.ended) return -1;
  StartScreenIfDue();
  return console.keyboard.fd;
}

bool ConsoleKeyPressed() {
  StartScreenIfDue();
  ConsoleFlush();
  return KeyboardKeyWaiting(console.keyboard);
}

int ConsoleReadKey() {
  StartScreenIfDue();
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
