#include "platform/console_curses.h"

// Only the declarations: every call goes through the table below.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <dlfcn.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/console.h"
#include "platform/console_keys.h"
#include "platform/pc_charset.h"

namespace {

// ncurses is loaded when a full screen first starts, not at every start-up:
// most runs (a door whose caller is on a socket, a scheduled day, the tests)
// never draw one, and binding the library's symbols takes longer than the
// rest of a short run. Without the library the console stays a stream.
struct CursesLibrary {
  bool loaded = false;
  decltype(&::newterm) newterm_ = nullptr;
  decltype(&::endwin) endwin_ = nullptr;
  decltype(&::delscreen) delscreen_ = nullptr;
  decltype(&::tigetstr) tigetstr_ = nullptr;
  decltype(&::has_colors) has_colors_ = nullptr;
  decltype(&::start_color) start_color_ = nullptr;
  decltype(&::assume_default_colors) assume_default_colors_ = nullptr;
  decltype(&::init_pair) init_pair_ = nullptr;
  decltype(&::setcchar) setcchar_ = nullptr;
  decltype(&::resizeterm) resizeterm_ = nullptr;
  decltype(&::clearok) clearok_ = nullptr;
  decltype(&::raw) raw_ = nullptr;
  decltype(&::noecho) noecho_ = nullptr;
  decltype(&::nonl) nonl_ = nullptr;
  decltype(&::intrflush) intrflush_ = nullptr;
  decltype(&::curs_set) curs_set_ = nullptr;
  decltype(&::newpad) newpad_ = nullptr;
  decltype(&::delwin) delwin_ = nullptr;
  decltype(&::wmove) wmove_ = nullptr;
  decltype(&::wadd_wchnstr) wadd_wchnstr_ = nullptr;
  decltype(&::beep) beep_ = nullptr;
  decltype(&::pnoutrefresh) pnoutrefresh_ = nullptr;
  decltype(&::doupdate) doupdate_ = nullptr;
  int* colors_ = nullptr;
  int* color_pairs_ = nullptr;
  int* lines_ = nullptr;
  int* cols_ = nullptr;
  WINDOW** curscr_ = nullptr;
  WINDOW** stdscr_ = nullptr;
};

CursesLibrary curses;

#define KORVANE_TEXT(x) #x
#define KORVANE_VERSION_TEXT(x) KORVANE_TEXT(x)
// The library of the headers this was built with.
constexpr const char* kCursesLibraryName = "libncursesw.so." KORVANE_VERSION_TEXT(NCURSES_VERSION_MAJOR);

template <typename Pointer>
bool Bind(void* library, const char* name, Pointer& pointer) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  return pointer != nullptr;
}

bool LoadCurses() {
  if (curses.loaded) return true;
  void* library = dlopen(kCursesLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  CursesLibrary c;
  const bool all =
      Bind(library, "newterm", c.newterm_) && Bind(library, "endwin", c.endwin_) &&
      Bind(library, "delscreen", c.delscreen_) && Bind(library, "tigetstr", c.tigetstr_) &&
      Bind(library, "has_colors", c.has_colors_) && Bind(library, "start_color", c.start_color_) &&
      Bind(library, "assume_default_colors", c.assume_default_colors_) &&
      Bind(library, "init_pair", c.init_pair_) && Bind(library, "setcchar", c.setcchar_) &&
      Bind(library, "resizeterm", c.resizeterm_) && Bind(library, "clearok", c.clearok_) &&
      Bind(library, "raw", c.raw_) && Bind(library, "noecho", c.noecho_) && Bind(library, "nonl", c.nonl_) &&
      Bind(library, "intrflush", c.intrflush_) && Bind(library, "curs_set", c.curs_set_) &&
      Bind(library, "newpad", c.newpad_) && Bind(library, "delwin", c.delwin_) &&
      Bind(library, "wmove", c.wmove_) && Bind(library, "wadd_wchnstr", c.wadd_wchnstr_) &&
      Bind(library, "beep", c.beep_) && Bind(library, "pnoutrefresh", c.pnoutrefresh_) &&
      Bind(library, "doupdate", c.doupdate_) && Bind(library, "COLORS", c.colors_) &&
      Bind(library, "COLOR_PAIRS", c.color_pairs_) && Bind(library, "LINES", c.lines_) &&
      Bind(library, "COLS", c.cols_) && Bind(library, "curscr", c.curscr_) && Bind(library, "stdscr", c.stdscr_);
  if (!all) {
    dlclose(library);
    return false;
  }
  c.loaded = true;
  curses = c;
  return true;
}

enum class Colours { None, Eight, Sixteen };

// Read by the signal handlers: only plain data, written before they are armed.
volatile sig_atomic_t screen_active = 0;
volatile sig_atomic_t size_changed = 0;
termios saved_modes{};
char reset_text[256];
size_t reset_length = 0;

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
struct sigaction previous_fatal[std::size(kFatalSignals)];
struct sigaction previous_resize;

SCREEN* terminal = nullptr;
WINDOW* pad = nullptr;
Colours colours = Colours::None;
bool utf8 = false;
bool separate_page = false;  // the terminal has an alternate screen
wchar_t glyphs[256];
int drawn_row = 0, drawn_column = 0;  // where the terminal's cursor was put

// PC colour number (0-7) to the curses colour of the same look.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Terminal descriptions can name other sequences for the keys than the
// built-in tables; terminfo capability name and PC scan code.
constexpr struct {
  const char* capability;
  int scan_code;
} kTerminalKeys[] = {
    {"kf1", kKeyF1}, {"kf2", 60},  {"kf3", 61},    {"kf4", 62},   {"kf5", kKeyF5},
    {"kf6", 64},     {"kf7", kKeyF7}, {"kf8", 66}, {"kf9", kKeyF9}, {"kf10", kKeyF10},
    {"kf11", 133},   {"kf12", 134}, {"kcuu1", 72}, {"kcud1", 80}, {"kcuf1", 77},
    {"kcub1", 75},   {"khome", 71}, {"kend", 79},  {"kich1", 82}, {"kdch1", 83},
    {"kpp", 73},     {"knp", 81},
};

const char* Capability(const char* name) {
  char* value = curses.tigetstr_(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: puts the terminal back the way it was found, then lets
// the signal take its previous course.
void OnFatalSignal(int signal_number) {
  if (screen_active) {
    screen_active = 0;
    WriteAll(STDOUT_FILENO, reset_text, reset_length);
    tcsetattr(STDOUT_FILENO, TCSANOW, &saved_modes);
  }
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == signal_number) sigaction(signal_number, &previous_fatal[i], nullptr);
  raise(signal_number);
}

void OnResize(int) { size_changed = 1; }

void ArmSignals() {
  struct sigaction fatal {};
  fatal.sa_handler = OnFatalSignal;
  fatal.sa_flags = SA_NODEFER;
  sigemptyset(&fatal.sa_mask);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &fatal, &previous_fatal[i]);
}

// Before ncurses starts, so that it leaves SIGWINCH to us: a resize then
// breaks a key wait and the screen is drawn anew.
void WatchResize() {
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &previous_resize);
}

void StopWatchingResize() { sigaction(SIGWINCH, &previous_resize, nullptr); }

void DisarmSignals() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &previous_fatal[i], nullptr);
  StopWatchingResize();
}

void KeepResetText() {
  reset_length = 0;
  for (const char* name : {"sgr0", "cnorm", "rmcup"}) {
    const char* text = Capability(name);
    size_t length = text ? std::strlen(text) : 0;
    if (length == 0 || reset_length + length > sizeof reset_text) continue;
    std::memcpy(reset_text + reset_length, text, length);
    reset_length += length;
  }
}

void LearnTerminalKeys() {
  for (const auto& key : kTerminalKeys)
    if (const char* sequence = Capability(key.capability)) AddKeySequence(sequence, key.scan_code);
}

int PairNumber(int foreground, int background) {
  // Light grey on black is pair 0, the one that cannot be defined.
  if (colours == Colours::Sixteen) return background * 16 + (foreground ^ 7);
  return background * 8 + ((foreground & 7) ^ 7);
}

void SetUpColours() {
  colours = Colours::None;
  if (!curses.has_colors_() || curses.start_color_() == ERR) return;
  if (*curses.colors_ >= 16 && *curses.color_pairs_ >= 128) {
    colours = Colours::Sixteen;
  } else if (*curses.colors_ >= 8 && *curses.color_pairs_ >= 64) {
    colours = Colours::Eight;
  } else {
    return;
  }
  curses.assume_default_colors_(COLOR_WHITE, COLOR_BLACK);
  int foregrounds = colours == Colours::Sixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < foregrounds; ++fg) {
      int pair = PairNumber(fg, bg);
      if (pair == 0) continue;
      short curses_fg = static_cast<short>(kCursesColour[fg & 7] + (fg & 8));
      curses.init_pair_(static_cast<short>(pair), curses_fg, kCursesColour[bg]);
    }
  }
}

void SetUpGlyphs() {
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int code = 0; code < 256; ++code) {
    auto unicode = static_cast<wchar_t>(PcCharUnicode(static_cast<uint8_t>(code)));
    bool shown = utf8 && wcwidth(unicode) == 1;
    glyphs[code] = shown ? unicode : static_cast<wchar_t>(PcCharAscii(static_cast<uint8_t>(code)));
  }
}

cchar_t Cell(const ScreenCell& cell) {
  int foreground = cell.attribute & 15;
  int background = (cell.attribute >> 4) & 7;
  attr_t attributes = (cell.attribute & 0x80) ? A_BLINK : A_NORMAL;
  int pair = 0;
  if (colours == Colours::None) {
    if (foreground & 8) attributes |= A_BOLD;
    if (background != 0) attributes |= A_REVERSE;
  } else {
    pair = PairNumber(foreground, background);
    if (colours == Colours::Eight && (foreground & 8)) attributes |= A_BOLD;
  }
  wchar_t text[2] = {glyphs[cell.code], L'\0'};
  cchar_t out;
  curses.setcchar_(&out, text, attributes, static_cast<short>(pair), nullptr);
  return out;
}

void FollowResize(TextScreen& screen) {
  if (!size_changed) return;
  size_changed = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    curses.resizeterm_(size.ws_row, size.ws_col);
  curses.clearok_(*curses.curscr_, TRUE);
  screen.dirty_rows = ~0u;
}

void ShowLastLines(const TextScreen& screen) {
  int first = 1, last = kStatusAreaTop - 1;
  while (first <= last && ScreenRowText(screen, first).empty()) ++first;
  while (last >= first && ScreenRowText(screen, last).empty()) --last;
  std::string out;
  for (int row = first; row <= last; ++row) {
    std::string text = ScreenRowText(screen, row);
    if (utf8) {
      out += PcTextToUtf8(text);
    } else {
      for (char c : text) out += PcCharAscii(static_cast<uint8_t>(c));
    }
    out += "\r\n";
  }
  WriteAll(STDOUT_FILENO, out.data(), out.size());
}

// ncurses catches SIGINT and SIGTERM while they are left at their default;
// SIGTERM belongs to the program's own end (end_signals.h) and SIGINT to the
// serial layer, so they are held away from it while it starts.
SCREEN* NewTerminal() {
  constexpr int kNotOurs[] = {SIGINT, SIGTERM};
  struct sigaction previous[std::size(kNotOurs)];
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (size_t i = 0; i < std::size(kNotOurs); ++i) {
    sigaction(kNotOurs[i], nullptr, &previous[i]);
    if (previous[i].sa_handler == SIG_DFL) sigaction(kNotOurs[i], &ignore, nullptr);
  }
  SCREEN* screen = curses.newterm_(nullptr, stdout, stdin);
  for (size_t i = 0; i < std::size(kNotOurs); ++i)
    if (previous[i].sa_handler == SIG_DFL) sigaction(kNotOurs[i], &previous[i], nullptr);
  return screen;
}

}  // namespace

bool StartCursesScreen() {
  if (!LoadCurses()) return false;
  std::setlocale(LC_CTYPE, "");
  if (tcgetattr(STDOUT_FILENO, &saved_modes) != 0) return false;
  WatchResize();
  std::fflush(stdout);
  terminal = NewTerminal();
  // The fatal signals are not armed yet: only the resize watch is undone.
  if (terminal == nullptr) {
    StopWatchingResize();
    return false;
  }
  if (Capability("cup") == nullptr) {  // no cursor addressing: nothing to draw with
    curses.endwin_();
    curses.delscreen_(terminal);
    terminal = nullptr;
    tcsetattr(STDOUT_FILENO, TCSANOW, &saved_modes);
    StopWatchingResize();
    return false;
  }
  // Raw: Ctrl-C and Ctrl-Z are keys, so no signal can leave the terminal in
  // this state; the sysop ends a call with F1.
  curses.raw_();
  curses.noecho_();
  curses.nonl_();
  curses.intrflush_(*curses.stdscr_, FALSE);
  curses.curs_set_(1);
  SetUpColours();
  SetUpGlyphs();
  separate_page = Capability("smcup") != nullptr && Capability("rmcup") != nullptr;
  LearnTerminalKeys();
  KeepResetText();
  pad = curses.newpad_(kScreenRows, kScreenColumns);
  curses.clearok_(*curses.curscr_, TRUE);
  drawn_row = drawn_column = 0;
  screen_active = 1;
  ArmSignals();
  return true;
}

void DrawCursesScreen(TextScreen& screen) {
  if (!screen_active) return;
  bool cursor_moved = screen.row != drawn_row || screen.column != drawn_column;
  if (screen.dirty_rows == 0 && !screen.bell && !size_changed && !cursor_moved) return;
  drawn_row = screen.row;
  drawn_column = screen.column;
  FollowResize(screen);
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!(screen.dirty_rows & (1u << (row - 1)))) continue;
    cchar_t line[kScreenColumns];
    for (int column = 0; column < kScreenColumns; ++column)
      line[column] = Cell(screen.cells[row - 1][column]);
    if (curses.wmove_(pad, row - 1, 0) != ERR) curses.wadd_wchnstr_(pad, line, kScreenColumns);
  }
  screen.dirty_rows = 0;
  if (screen.bell) {
    curses.beep_();
    screen.bell = false;
  }
  curses.wmove_(pad, screen.row - 1, screen.column - 1);
  // A terminal smaller than the screen shows the part that holds the cursor.
  int visible_rows = std::clamp(*curses.lines_, 1, kScreenRows);
  int visible_columns = std::clamp(*curses.cols_, 1, kScreenColumns);
  int top = std::max(0, screen.row - visible_rows);
  int left = std::max(0, screen.column - visible_columns);
  curses.pnoutrefresh_(pad, top, left, 0, 0, visible_rows - 1, visible_columns - 1);
  curses.doupdate_();
}

void StopCursesScreen(const TextScreen& screen, bool show_last_lines) {
  if (!screen_active) return;
  screen_active = 0;
  curses.delwin_(pad);
  pad = nullptr;
  curses.endwin_();
  curses.delscreen_(terminal);
  terminal = nullptr;
  tcsetattr(STDOUT_FILENO, TCSANOW, &saved_modes);
  DisarmSignals();
  if (show_last_lines && separate_page) ShowLastLines(screen);
}
