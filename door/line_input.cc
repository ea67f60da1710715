#include "door/line_input.h"

#include <poll.h>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/idle_limit.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "door/time_limit.h"
#include "platform/console.h"
#include "platform/end_signals.h"
#include "serial/comm_driver.h"

namespace {

constexpr char kBackspace = 8;
constexpr char kEscape = 27;
constexpr char kCancelLine = 24;
constexpr size_t kLineLimit = 200;  // a longer line ends at the next character
constexpr size_t kLocalLineLimit = 255;
constexpr int kWakeUpMilliseconds = 1000;

// An ended keyboard keeps saying a key is there; it has none to give.
bool LocalKeyWaiting() { return ConsoleKeyPressed() && !ConsoleKeyboardEnded(); }

bool AcceptedLineCharacter(int c) {
  return (c >= 32 && c <= 126) || c == 8 || c == 9 || c == 10 || c == 13 || c == 19 || c == 24;
}

// A lost caller ends the call through the abnormal exit at any point, the
// start-up included, as the output's check does: the exit saves only the
// data bases that were loaded. Nothing could be read from him anyway. So do
// the end of the call's time and the idle limit.
void CheckCarrierWhileWaiting() {
  if (!Settings.LocalMode && !Comm.CarrierPresent()) {
    WriteLocalLine("lost carrier...");
    EndProgramAbnormally();
  }
  if (Settings.LocalMode && NoLocalKeyboard()) EndProgramAbnormally();
  // A caller whose time is up is let go while he waits, not only at his
  // next line: the BBS's node is not held past his time.
  if (!Settings.LocalMode && MinutesLeftInCall() == 0) WarnTimeLeft(0);
  CheckIdleCaller();
}

// Editing keys act at once; returns the character that ends the waiting, or
// -1 when the character was consumed here.
int HandleTypedCharacter(int c) {
  std::string& line = Session.StackedInput;
  if (c == kEscape || c == kCancelLine) {
    Erase(static_cast<int>(line.size()));
    line.clear();
    return -1;
  }
  if (c == kBackspace && line.empty()) return -1;
  if (!AcceptedLineCharacter(c)) return -1;
  // A backspace that deletes wipes the character on both screens; most
  // terminals only move the cursor back on a bare one. At the length limit
  // it ends the line instead and deletes nothing.
  if (c == kBackspace && line.size() <= kLineLimit) {
    PrintText("\b \b");
  } else {
    PrintText(std::string(1, static_cast<char>(c)));
  }
  return c;
}

// One key from the local keyboard: an extended key goes to the sysop's keys
// and is never a character.
int HandleLocalKey(int (*handle)(int)) {
  int key = ConsoleReadKey();
  if (key == 0) {
    if (LocalKeyWaiting()) HandleSysopKey(ConsoleReadKey());
    return -1;
  }
  if (key < 0) return -1;
  return handle(key);
}

int AcceptedCharacterOnly(int c) { return AcceptedLineCharacter(c) ? c : -1; }

// Set while characters the caller sent together (a burst: a typed-ahead
// line, a paste, a fast typist's keys) are taken one by one: the carrier and
// the idle limit were looked at when the burst began and are looked at again
// once it is used up, so a burst costs one wait and a few system calls
// rather than several per character. The local keyboard is still served
// first at every character (a look that costs nothing without one).
bool in_caller_burst = false;

// Waits for one character that `handle` accepts; the local keyboard is served
// before the caller, and the caller's character stays for the next pass when
// both have one.
int WaitForCharacter(int (*handle)(int)) {
  for (;;) {
    bool anything = false;
    int c = -1;
    if (!in_caller_burst) CheckCarrierWhileWaiting();
    if (LocalKeyWaiting()) {
      anything = true;
      c = HandleLocalKey(handle);
    }
    in_caller_burst = false;
    if (c < 0 && !Settings.LocalMode && Comm.CharReady()) {
      anything = true;
      in_caller_burst = true;
      c = handle(Comm.ReadChar());
    }
    if (anything) NoteActivity();
    if (c >= 0) return c;
    if (!anything) WaitForInput();
  }
}

void TrimToAnswers(std::string& text) {
  SkipToAnswer(text);
  while (!text.empty() && !IsAnswerCharacter(text.back())) text.pop_back();
}

// The run of answer characters at the front of StackedInput, taken from it.
std::string TakeAnswer() {
  std::string& stack = Session.StackedInput;
  size_t length = 0;
  while (length < stack.size() && IsAnswerCharacter(stack[length])) ++length;
  std::string answer = stack.substr(0, length);
  stack.erase(0, length);
  return answer;
}

// Reads lines until one holds something or an empty one takes the default.
bool ReadAnswerLine(bool allow_default) {
  SetForeground(kInputColour);
  for (bool first = true;; first = false) {
    if (!first) {
      SetForeground(kErrorColour);
      PrintText("Well?... ");
      ShowPrompt();
      SetForeground(kInputColour);
    }
    ReadLine();
    if (!Session.StackedInput.empty()) return false;
    if (allow_default) return true;
  }
}

}  // namespace

// Told to end by SIGHUP or SIGTERM, the program waits for no key: the sysop's
// console counts as gone, and a local call ends as a lost caller does.
bool NoLocalKeyboard() { return ConsoleKeyFd() < 0 || EndSignalled(); }

int WaitForTypedCharacter() { return WaitForCharacter(AcceptedCharacterOnly); }

void WaitForInput(bool only_local) {
  bool caller = !only_local && !Settings.LocalMode;
  if (caller && Comm.Flush) Comm.Flush();
  ConsoleFlush();
  struct pollfd sources[3] = {
      {ConsoleKeyFd(), POLLIN, 0},
      {caller && Comm.InputFd ? Comm.InputFd() : -1, POLLIN, 0},
      {EndSignalFd(), POLLIN, 0},
  };
  poll(sources, 3, kWakeUpMilliseconds);
}

void ReadLine() {
  std::string& line = Session.StackedInput;
  line.clear();
  CheckTimeLeft();
  NoteActivity();  // a new question: the caller's time to answer starts now
  for (;;) {
    int c = WaitForCharacter(HandleTypedCharacter);
    if (c == '\r' || c == '\n' || line.size() > kLineLimit) {
      PrintLine("");
      return;
    }
    if (c == kBackspace) {
      line.pop_back();
    } else {
      line += static_cast<char>(c);
    }
  }
}

void GetAnswer(std::string& answer, bool allow_default, bool& took_default) {
  took_default = false;
  for (;;) {
    bool typed_ahead = !Session.StackedInput.empty();
    if (!typed_ahead) took_default = ReadAnswerLine(allow_default);
    TrimToAnswers(Session.StackedInput);
    if (took_default) break;
    if (Session.StackedInput.empty()) {
      PrintLine("");
      SetForeground(kErrorColour);
      PrintLine("Nothing input, Try again! ");
      SetForeground(kNormalColour);
      PrintText(">");
      SetForeground(kInputColour);
      continue;
    }
    answer = TakeAnswer();
    if (typed_ahead) PrintLine(answer);
    break;
  }
  SetForeground(kNormalColour);
}

void ShowPrompt() { PrintHighlighted(Session.PromptText, '[', ']'); }

void InputRejected(std::string_view what) {
  PrintError("That input was not " + std::string(what) + ", please try again!");
  if (!Session.StackedInput.empty()) {
    PrintLine("Stacked inputs were: " + Session.StackedInput);
    PrintLine("");
  }
  Session.StackedInput.clear();
}

bool KeyHit() {
  if (Settings.LocalMode || !Comm.CharReady()) {
    if (!LocalKeyWaiting()) return false;
    int key = ConsoleReadKey();
    if (key == 0 && LocalKeyWaiting()) ConsoleReadKey();
    return key >= 0;
  }
  Comm.ReadChar();
  return true;
}

bool ListingKeyHit(ListingKeys& keys) {
  if (keys.RecordsToNextLook > 0) {
    --keys.RecordsToNextLook;
    return false;
  }
  keys.RecordsToNextLook = kListingKeyInterval - 1;
  return KeyHit();
}

void WaitForAnyKey() {
  NoteActivity();
  for (;;) {
    CheckCarrierWhileWaiting();
    if (KeyHit()) return;
    WaitForInput();
  }
}

bool StackEmpty() { return Session.StackedInput.empty(); }

void Erase(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "\b \b";
  PrintText(text);
}

bool IsAnswerCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void SkipToAnswer(std::string& text) {
  size_t start = 0;
  while (start < text.size() && !IsAnswerCharacter(text[start])) ++start;
  text.erase(0, start);
}

std::string ReadLocalLine() {
  std::string line;
  for (;;) {
    if (NoLocalKeyboard()) EndProgramAbnormally();
    if (!LocalKeyWaiting()) {
      WaitForInput(true);
      continue;
    }
    int key = ConsoleReadKey();
    if (key == 0) {
      if (LocalKeyWaiting()) ConsoleReadKey();  // extended keys mean nothing here
    } else if (key == '\r' || key == '\n') {
      WriteLocalLine("");
      return line;
    } else if (key == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        WriteLocalText("\b \b");
      }
    } else if (key >= 32 && key != 127 && line.size() < kLocalLineLimit) {
      line += static_cast<char>(key);
      WriteLocalText(std::string(1, static_cast<char>(key)));
    }
  }
}
