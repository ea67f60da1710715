// The local console: the sysop's 80 x 25 text screen and keyboard. Three
// forms: a full-screen console when standard input and output are terminals,
// a plain stream console when they are not (scripted sessions: the keyboard is
// standard input, the screen standard output), and a detached console when
// the caller owns standard input and output (local output then goes to
// standard error or a log file, and no key can arrive).
//
// Output is collected and reaches the screen at ConsoleFlush, before every
// key read, at shutdown and whenever much has gathered; whoever else writes to
// the console's stream, or waits for input by other means, calls ConsoleFlush
// first.
#pragma once

#include <string_view>

enum class ConsoleMode { Plain, Screen, Detached };

// Key codes that the framework tests for. Extended keys come as 0 followed by
// one of the scan codes.
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyF1 = 59;
inline constexpr int kKeyF5 = 63;
inline constexpr int kKeyF7 = 65;
inline constexpr int kKeyF9 = 67;
inline constexpr int kKeyF10 = 68;
// A key that sends a well-formed sequence this console cannot name.
inline constexpr int kExtendedKeyUnknown = 255;

// Opens the console; full-screen only when allowed and both ends are the same
// terminal. The terminal is taken over only at the first output or key wait,
// so a console detached before that never touches it.
void ConsoleOpen(bool allow_screen);
// A plain stream console on the given descriptors (tests and tools).
void ConsoleOpenPlain(int key_fd, int screen_fd);
// Hands standard input and output to the caller: local output is appended
// to the local log file (ConsoleSetLocalLog, else the environment setting
// KORVANE_LOCAL_LOG), else goes to standard error unless that is the
// caller's terminal or pipe as well (then nowhere); no key ever arrives.
// Once detached, later calls do nothing.
void ConsoleDetach();
// The local log file (from the command line): every local line is appended
// to it, and a detached console writes there alone. Takes effect at the next
// ConsoleOpen.
void ConsoleSetLocalLog(std::string_view path);
// Screen until the terminal proves unusable at its first use; then Plain.
ConsoleMode CurrentConsoleMode();

// Text in the PC character set, written at the cursor inside the text window.
// CR, LF, BS and BEL act as on the PC console; the window scrolls at its foot.
// The stream consoles write the bytes unchanged, except that text written
// while the window lies in the status area (lines 24 and 25) is not shown.
void ConsoleWrite(std::string_view text);
void ConsoleWriteLine(std::string_view line);  // text, then CR LF

// Foreground 0..15 (add 16 for blink), background 0..7.
void ConsoleSetColours(int foreground, int background);
// The text window in screen coordinates (1-based, inclusive).
void ConsoleSetWindow(int x1, int y1, int x2, int y2);
// Stream consoles write nothing for these three.
void ConsoleClearWindow();
void ConsoleClearToEndOfLine();
// Cursor position relative to the window's top left corner (1-based).
void ConsoleGotoXY(int x, int y);
int ConsoleWhereX();
int ConsoleWhereY();
void ConsoleBell();
// Puts everything written so far on the screen.
void ConsoleFlush();

// The keyboard. ConsoleKeyFd is the descriptor to poll, -1 when there is no
// keyboard or it has ended. Ask ConsoleKeyPressed before polling: a key whose
// bytes were already read (the second code of an extended key) does not wake
// poll(). ConsoleReadKey returns a character code; an extended key (F1 59, F5
// 63, F7 65, F9 67, F10 68) comes as 0 followed by its code on the next call.
int ConsoleKeyFd();
// Never blocks. True when ConsoleReadKey will return without waiting for the
// sysop: a key is there, or the keyboard has ended (ReadKey then gives -1).
bool ConsoleKeyPressed();
// Blocks; -1 once the keyboard has reached its end, and at once when detached.
int ConsoleReadKey();
// True once standard input has ended; never for a detached console.
bool ConsoleKeyboardEnded();

// The screen as this console keeps it: every form keeps the model, so what
// reached each cell, in which colour, can be read back whatever is shown.
struct TextScreen;
const TextScreen& ConsoleScreen();

// Restores the terminal; safe to call more than once and from any exit path.
// The full-screen console then repeats the text window's last lines on the
// terminal's normal screen. Later output goes out as from a stream console.
void ConsoleShutdown();
