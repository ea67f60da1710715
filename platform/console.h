// The local console: the sysop's 80 x 25 text screen and keyboard. Three
// forms: a full-screen console when standard input and output are terminals,
// a plain stream console when they are not (scripted sessions: the keyboard is
// standard input, the screen standard output), and a detached console when
// the caller owns standard input and output (local output then goes to
// standard error or a log file, and no key can arrive).
#pragma once

#include <string_view>

enum class ConsoleMode { Plain, Screen, Detached };

// Opens the console; full-screen only when allowed and both ends are terminals.
void ConsoleOpen(bool allow_screen);
// Hands standard input and output to the caller; see above.
void ConsoleDetach();
ConsoleMode CurrentConsoleMode();

// Text in the PC character set, written at the cursor inside the text window.
// CR, LF, BS and BEL act as on the PC console; the window scrolls at its foot.
void ConsoleWrite(std::string_view text);
void ConsoleWriteLine(std::string_view line);  // text, then CR LF

// Foreground 0..15 (add 16 for blink), background 0..7.
void ConsoleSetColours(int foreground, int background);
// The text window in screen coordinates (1-based, inclusive).
void ConsoleSetWindow(int x1, int y1, int x2, int y2);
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
// keyboard. ConsoleReadKey returns a character code; an extended key (F1 59,
// F5 63, F7 65, F9 67, F10 68) comes as 0 followed by its code on the next call.
int ConsoleKeyFd();
bool ConsoleKeyPressed();  // never blocks
int ConsoleReadKey();      // blocks; -1 once the keyboard has reached its end
bool ConsoleKeyboardEnded();

// Restores the terminal; safe to call more than once and from any exit path.
void ConsoleShutdown();
