// Plain stream console (interim: the full-screen form is still to come).
#include "platform/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

ConsoleMode mode = ConsoleMode::Plain;
int column = 1;
bool keyboard_ended = false;

int ScreenFd() { return mode == ConsoleMode::Detached ? STDERR_FILENO : STDOUT_FILENO; }

void WriteOut(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(ScreenFd(), text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the local screen is gone; nothing sensible is left to do
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void ConsoleOpen(bool) { mode = ConsoleMode::Plain; }
void ConsoleDetach() { mode = ConsoleMode::Detached; }
ConsoleMode CurrentConsoleMode() { return mode; }

void ConsoleWrite(std::string_view text) {
  for (char c : text) column = (c == '\r' || c == '\n') ? 1 : column + 1;
  WriteOut(text);
}

void ConsoleWriteLine(std::string_view line) {
  std::string out(line);
  out += "\r\n";
  ConsoleWrite(out);
}

void ConsoleSetColours(int, int) {}
void ConsoleSetWindow(int, int, int, int) {}
void ConsoleClearWindow() {}
void ConsoleClearToEndOfLine() {}
void ConsoleGotoXY(int x, int) { column = x; }
int ConsoleWhereX() { return column; }
int ConsoleWhereY() { return 1; }
void ConsoleBell() { WriteOut("\a"); }
void ConsoleFlush() {}

int ConsoleKeyFd() { return mode == ConsoleMode::Detached || keyboard_ended ? -1 : STDIN_FILENO; }

bool ConsoleKeyPressed() {
  if (ConsoleKeyFd() < 0) return false;
  struct pollfd p {STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

int ConsoleReadKey() {
  if (ConsoleKeyFd() < 0) return -1;
  unsigned char c;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    keyboard_ended = true;
    return -1;
  }
}

bool ConsoleKeyboardEnded() { return keyboard_ended; }

void ConsoleShutdown() {}
