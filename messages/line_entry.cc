#include "messages/line_entry.h"

#include <string>
#include <utility>

#include "door/door_session.h"
#include "door/line_input.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "messages/message_lines.h"

namespace {

constexpr char kBackspace = 8;

void ShowRuler() {
  PrintLine("");
  PrintLine(ColourText(kSpecialColour) + "    [" + std::string(70, '-') + "]");
  SetForeground(kNormalColour);
}

// A typed tab, XOFF or code 24 would reach the addressee's terminal as a
// control code: it is taken as a blank.
char TypedCharacter(int c) { return PrintableCharacter(static_cast<char>(c)); }

// The line is full: what goes on to the next line is taken off it. With no
// blank the 73rd character moves on; otherwise the word after the last blank
// does, and the blank and what of the word is on the screen are erased.
std::string WrapLine(std::string& line) {
  const size_t blank = line.rfind(' ', kTypedLineLimit - 1);
  if (blank == std::string::npos) {
    std::string carried = line.substr(kTypedLineLimit);
    line.resize(kTypedLineLimit);
    return carried;
  }
  const size_t position = blank + 1;  // counted from 1
  if (position < kTypedLineLimit) Erase(static_cast<int>(kTypedLineLimit + 1 - position));
  std::string carried = line.substr(position);
  line.resize(blank);
  return carried;
}

// Reads one line, starting with the carried text; returns it and leaves in
// `carried` what the line wrapped onto the next. As in line input, the line
// being typed is the prompt's and the stack's while it is read, so a chat of
// the sysop's shows them again afterwards.
std::string ReadMessageLine(int16_t number, std::string& carried) {
  CheckTimeLeft();
  Session.PromptText = NumberTextWidth(number, 3) + "-";
  PrintText(ColourText(kHighlightColour) + Session.PromptText);
  SetForeground(kInputColour);
  std::string& line = Session.StackedInput;
  line = carried;
  carried.clear();
  PrintText(line);
  for (;;) {
    const int c = WaitForTypedCharacter();
    if (c == '\r' || c == '\n') break;
    if (c == kBackspace) {
      // An empty line stays empty: the line before cannot be reopened.
      if (!line.empty()) {
        PrintText("\b \b");
        line.pop_back();
      }
      continue;
    }
    line += TypedCharacter(c);
    if (line.size() <= kTypedLineLimit) {
      PrintText(line.substr(line.size() - 1));
      continue;
    }
    carried = WrapLine(line);
    break;
  }
  PrintLine("");
  return std::exchange(line, std::string());
}

}  // namespace

void EnterLines(int16_t& position, const MessageRecord& line_template) {
  // What was typed ahead waits for the prompts after the typing.
  const std::string typed_ahead = Session.StackedInput;
  const std::string prompt = Session.PromptText;
  ShowRuler();
  std::string carried;
  for (;;) {
    std::string line = ReadMessageLine(static_cast<int16_t>(position + 1), carried);
    if (line.empty() && carried.empty()) break;
    MessageRecord record = line_template;
    record.Text = line;
    if (!InsertLineAfter(record, position)) {
      PrintError("No room for another line: the message is full.");
      break;
    }
    ++position;
  }
  Session.StackedInput = typed_ahead;
  Session.PromptText = prompt;
  RenumberLines();
}
