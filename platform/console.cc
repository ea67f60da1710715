#include "platform/console.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

void WriteOut(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the local screen is gone; nothing sensible is left to do
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void ConsoleWrite(std::string_view text) { WriteOut(text); }

void ConsoleWriteLine(std::string_view line) {
  std::string out(line);
  out += "\r\n";
  WriteOut(out);
}

void ConsoleShutdown() {}
