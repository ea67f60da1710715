#include "door/chat.h"

#include <algorithm>
#include <string>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/line_input.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "platform/console.h"
#include "serial/comm_driver.h"

namespace {

constexpr char kBackspace = 8;
constexpr int kRightMargin = 78;  // the 79th character of a line wraps
constexpr int kNoCharacter = -1;
constexpr int kChatEnds = -2;

void Show(char c, ColourRole role) {
  SetForeground(role);
  PrintText(std::string(1, c));
}

// A key from the sysop: Escape ends the chat, F1 ejects, F5 rings; other
// extended keys are disabled during the chat.
int TakeLocalKey() {
  int key = ConsoleReadKey();
  if (key < 0 || key == kKeyEscape) return kChatEnds;
  if (key == 0) {
    int code = ConsoleKeyPressed() ? ConsoleReadKey() : -1;
    if (code == kKeyF1 || code == kKeyF5) HandleSysopKey(code);
    return kNoCharacter;
  }
  if (!InChatSet(key)) return kNoCharacter;
  Show(static_cast<char>(key), kSpecialColour);
  return key;
}

// The caller cannot end the chat: his Escape is simply shown.
int TakeCallerKey() {
  int key = Comm.ReadChar();
  if (!InChatSet(key)) return kNoCharacter;
  Show(static_cast<char>(key), kInputColour);
  return key;
}

// The next character shown, or kChatEnds. Without a local keyboard nobody
// can end the chat, so it ends at once.
int WaitForChatCharacter() {
  for (;;) {
    if (!Settings.LocalMode && !Comm.CarrierPresent()) {
      WriteLocalLine("Lost carrier...");
      EndProgramAbnormally();
    }
    if (NoLocalKeyboard()) return kChatEnds;
    int c = kNoCharacter;
    bool anything = false;
    if (ConsoleKeyPressed()) {
      anything = true;
      c = TakeLocalKey();
    } else if (!Settings.LocalMode && Comm.CharReady()) {
      anything = true;
      c = TakeCallerKey();
    }
    if (c != kNoCharacter) return c;
    if (!anything) WaitForInput();
  }
}

void MoveWordToNextLine(ChatLine& line, char c) {
  if (static_cast<int>(line.word.size()) >= kRightMargin) {
    // Too long to move: broken at the margin.
    PrintLine("");
    line.word.clear();
    line.column = 0;
    return;
  }
  line.word += c;
  Erase(static_cast<int>(line.word.size()));
  PrintLine("");
  PrintText(line.word);
  line.column = static_cast<int>(line.word.size());
}

}  // namespace

bool InChatSet(int c) {
  return (c >= 32 && c <= 126) || c == 8 || c == 9 || c == 10 || c == 13 || c == 19 ||
         c == 24 || c == 27;
}

void ChatTypeCharacter(ChatLine& line, char c) {
  if (c == '\r' || c == '\n') {
    PrintLine("");
    line.word.clear();
    line.column = 0;
    return;
  }
  if (c != kBackspace) ++line.column;
  if (line.column > kRightMargin) {
    MoveWordToNextLine(line, c);
  } else if (c == kBackspace) {
    // The word loses its last character, so a word moved later is the word
    // on the screen.
    if (!line.word.empty()) line.word.pop_back();
    line.column = std::max(0, line.column - 1);
    if (Session.SnoopOn) WriteLocalText(" \b");
  } else if (c == ' ') {
    line.word.clear();
  } else {
    line.word += c;
  }
}

void SysopChat() {
  Session.SnoopOn = true;
  const std::string saved = Session.StackedInput;
  PrintLine("");
  WriteLocalLine("Hit Esc to end Chat,  F1 to force off, F5 to ring bell.");
  WriteLocalLine("   All other FKeys are Disabled");
  PrintError(" Sysop initiated Chat Mode So, Listen UP!");

  ChatLine line;
  for (int c = WaitForChatCharacter(); c != kChatEnds; c = WaitForChatCharacter()) {
    ChatTypeCharacter(line, static_cast<char>(c));
  }

  SetForeground(kNormalColour);
  PrintLine("");
  PrintLine(" Thanx for listening... Now back to what you were doing when I broke in.");
  if (!saved.empty()) PrintLine(" Your saved input has been re-displayed for your convenience. ");
  PrintLine("");
  ShowPrompt();
  SetForeground(kInputColour);
  PrintText(saved);
}
