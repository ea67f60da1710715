/*
 * Changes a text wherever it occurs in a range of the stored message's lines. EditRange asks for
 * the range, ReplaceInRange for the two texts, and ReplaceInLine then works through one line at a
 * time. One Replacement travels through the whole range, so an answer of A or Q given in one line
 * also governs the lines after it. The text is changed in place in MessageLines.
 */
#include "messages/find_replace.h"

#include <algorithm>
#include <string>

#include "door/door_session.h"
#include "door/line_input.h"
#include "door/menu.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "messages/message_lines.h"

namespace {

constexpr size_t kPatternLimit = 75;     // target and replacement
constexpr size_t kChangedLineLimit = 73;  // a line after a replacement
constexpr size_t kTextLimit = 75;
constexpr size_t kMarkerLimit = 20;

struct Replacement {
  std::string Target;
  std::string With;
  char Answer = 0;  // 0 until asked; 'A' and 'Q' hold for the rest of the range
  // Set by a match, not by a change: when every occurrence is answered with N, the sequence still
  // ends as completed, not as "not found".
  bool Found = false;
};

// One line typed after the label, cut to the pattern limit; the stack is
// emptied, so nothing of it is taken as a later answer.
std::string ReadPattern(const char* label) {
  SetForeground(kNormalColour);
  PrintText(label);
  SetForeground(kInputColour);
  ReadLine();
  PrintLine("");
  std::string text = PrintableText(Session.StackedInput.substr(0, kPatternLimit));
  Session.StackedInput.clear();
  return text;
}

// The carets stand under the occurrence: "Pos:" is one column narrower than
// the line's "nnn: ", so one blank more than the characters before it.
void ShowOccurrence(const MessageLine& line, const std::string& done, const std::string& rest,
                    size_t at, size_t target_length) {
  PrintText(ColourText(kHighlightColour) + NumberTextWidth(line.Number, 3) + ": ");
  PrintLine(ColourText(kNormalColour) + done + rest);
  PrintText(ColourText(kHighlightColour) + "Pos:");
  // With nothing done yet and a match at index 4, five blanks follow "Pos:", so the first caret is
  // in column 10, under the match.
  PrintLine(ColourText(kSpecialColour) + Spaces(static_cast<int>(done.size() + at + 1)) +
            std::string(std::min(target_length, kMarkerLimit), '^'));
  SetForeground(kNormalColour);
}

// What the player answers for one occurrence.
struct OccurrenceQuestion {
  char Answer = 0;
};

template <char Letter>
MenuNext Answer(OccurrenceQuestion& question) {
  question.Answer = Letter;
  return MenuNext::Leave;
}

const MenuCommand<OccurrenceQuestion> kOccurrenceAnswers[] = {
    {.Letter = 'Y', .Run = Answer<'Y'>},
    {.Letter = 'N', .Run = Answer<'N'>},
    {.Letter = 'A', .Run = Answer<'A'>},
    {.Letter = 'Q', .Run = Answer<'Q'>},
    {.Letter = 'H',
     .Run = RunAndStay([] {
       PrintLine("<N>o, skip this occurrence, <Y>es, change this occurrence");
       PrintLine("Do <A>ll remaining changes, <Q>uit, return to msg level");
     })},
};

char AskWhatToDo() {
  const Menu<OccurrenceQuestion> menu = {.Prompt = "Do what to this one",
                                         .Default = 'H',
                                         .Commands = kOccurrenceAnswers,
                                         .Listing = MenuListing::Unlisted};
  OccurrenceQuestion question;
  RunMenu(menu, question);
  return question.Answer;
}

// The line is split into done, which is settled, and rest, which is still to be searched. Text put
// in goes to done and is not searched again, so replacing "a" by "aa" comes to an end: "cat"
// becomes "caat".
void ReplaceInLine(MessageLine& line, Replacement& change) {
  std::string rest = line.Record.Text, done;
  bool changed = false;
  for (;;) {
    const size_t at = rest.find(change.Target);
    if (at == std::string::npos) break;
    change.Found = true;
    char answer = 'A';
    if (change.Answer != 'A') {
      ShowOccurrence(line, done, rest, at, change.Target.size());
      answer = change.Answer = AskWhatToDo();
    }
    bool replace = answer == 'Y' || answer == 'A';
    bool overflow = false;
    // Measured on the whole line: 70 characters with a target of 3 and a replacement of 7 would
    // make 74, one over the limit, and the change is refused.
    if (replace && rest.size() + done.size() + change.With.size() - change.Target.size() >
                       kChangedLineLimit) {
      PrintError("Change not done, would overflow line: " + NumberText(line.Number));
      replace = false;
      overflow = true;
    }
    done += rest.substr(0, at) + (replace ? change.With : change.Target);
    rest.erase(0, at + change.Target.size());
    changed = changed || replace;
    // Either case ends the work on this line, and changes made earlier in it are still stored
    // below. After an overflow the next lines go on, while Q also stops the loop in
    // ReplaceInRange.
    if (answer == 'Q' || overflow) break;
  }
  if (changed) line.Record.Text = (done + rest).substr(0, kTextLimit);
}

// Needs at least one stored line, which EditRange makes sure of: with a count of 0 no answer would
// be in range and the question would never end.
int16_t AskStartLine() {
  for (;;) {
    const int16_t start = PromptNumber("Start with Line?", 1, DefaultsShown);
    if (start >= 1 && start <= MessageLines.Count) return start;
    PrintError("Within Range, if you don't Mind...");
  }
}

// 0 aborts.
int16_t AskEndLine(int16_t start) {
  for (;;) {
    const int16_t end = PromptNumber("End Line, 0 aborts", MessageLines.Count, DefaultsShown);
    if (end == 0 || (end >= start && end <= MessageLines.Count)) return end;
    PrintError("Within Range, if you don't Mind...");
  }
}

void ReplaceInRange(int16_t start, int16_t end) {
  PrintLine("Target and replacement have a 75 char limit...");
  Replacement change;
  for (;;) {
    change.Target = ReadPattern("Find...>");
    // An empty target would be found at position 0 again and again without shortening rest, and
    // ReplaceInLine would never finish.
    if (!change.Target.empty()) break;
    PrintError("Target must contain at least 1 character");
  }
  change.With = ReadPattern("Replace with...>");
  for (int16_t n = start; n <= end && change.Answer != 'Q'; ++n) {
    if (MessageLine* line = FindLine(n)) ReplaceInLine(*line, change);
  }
  if (!change.Found) {
    PrintError("Target not found in range...");
  } else {
    SetForeground(kNormalColour);
    PrintLine("Specified change sequence completed");
  }
}

}  // namespace

void EditRange() {
  SavedCommandSet editor_letters;
  InstallCommands(MenuLetters<OccurrenceQuestion>(kOccurrenceAnswers), 'H');
  RenumberLines();
  if (!MessageLines.First) {
    PrintError("Nothing to Edit!");
    return;
  }
  SetForeground(kNormalColour);
  PrintLine("Line Range is 1 to " + NumberText(MessageLines.Count) + ", Input Change Range.");
  const int16_t start = AskStartLine();
  const int16_t end = AskEndLine(start);
  if (end == 0) return;
  ReplaceInRange(start, end);
}
