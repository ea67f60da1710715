/*
 * Asks the caller for a command letter, a number or a yes or no, and shows long texts page by
 * page. A prompt puts its question in Session.PromptText once, then loops: show it, take an answer
 * from GetAnswer, return it if it fits, else call InputRejected. PromptCommand depends on
 * Session.CommandSet and CommandList, so InstallCommands has to run before it. The text display
 * counts line ends and asks through PageQuery, which borrows those two fields and puts them back.
 */
#include "door/prompts.h"

#include <cctype>

#include "door/line_input.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

constexpr size_t kCommandListLimit = 70;
constexpr size_t kNumberLabelLimit = 20;
constexpr size_t kYesNoLabelLimit = 40;
constexpr size_t kNumberAnswerLimit = 20;
constexpr int kLinesPerPage = 22;

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string Limit(std::string_view text, size_t limit) { return std::string(text.substr(0, limit)); }

// The digits of an answer as a 16-bit number; false when they exceed 32767.
bool AnswerNumber(const std::string& answer, int16_t& n) {
  // KeepDigits gives "0" when there are no digits, so "abc" counts as 0 and "12a5" as 125.
  std::string digits = KeepDigits(answer.substr(0, kNumberAnswerLimit));
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    n = 0;
    return true;
  }
  digits.erase(0, first);
  // The length test comes first, so stol gets at most five digits and cannot overflow: "0040000"
  // arrives here as "40000" and fails on its value. On false, n is not set.
  if (digits.size() > 5 || std::stol(digits) > 32767) return false;
  n = static_cast<int16_t>(std::stol(digits));
  return true;
}

// Shared by both number prompts; bounds apply only when given.
int16_t AskNumber(std::string_view label, int16_t default_value, bool allow_default,
                  const int16_t* low, const int16_t* high) {
  std::string name = Limit(label, kNumberLabelLimit);
  Session.PromptText =
      allow_default ? name + "[" + NumberText(default_value) + "]>" : name + ">";
  for (;;) {
    ShowPrompt();
    std::string answer;
    bool took_default = false;
    GetAnswer(answer, allow_default, took_default);
    if (allow_default && took_default) return default_value;
    int16_t n = 0;
    // Only low is tested for null, so low and high must be given together or not at all.
    if (!AnswerNumber(answer, n)) {
      InputRejected("a number");
    } else if (low && (n < *low || n > *high)) {
      InputRejected("between " + NumberText(*low) + " and " + NumberText(*high) + " inclusive");
    } else {
      return n;
    }
  }
}

// The page check of a text display: asks when a page is full.
void PageCheck(int& line_count, char& mode, bool abortable, bool& stop) {
  // The count starts at 1 and grows by one per line end before each check, so 23 means 22 line
  // ends. Mode 'C' asks nothing, but the count still returns to 1.
  if (line_count != kLinesPerPage + 1) return;
  if (mode != 'C') {
    mode = PageQuery(mode);
    if (mode == 'E') {
      if (abortable) {
        stop = true;
      } else {
        PrintLine("Sorry... You have to see this next part...");
      }
    }
  }
  line_count = 1;
}

}  // namespace

// All 26 letters with a bracketed default take 57 characters (26 letters, 25 commas, 2 brackets, 4
// for the arrows), so the limit leaves the closing arrow whole.
std::string BuildCommandList(const CharSet& letters, char default_letter, bool show_default) {
  std::string list = "<-";
  bool first = true;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!InCharSet(letters, letter)) continue;
    if (!first) list += ",";
    first = false;
    if (show_default && letter == default_letter) {
      list += std::string("[") + letter + "]";
    } else {
      list += letter;
    }
  }
  list += "->";
  return Limit(list, kCommandListLimit);
}

void InstallCommands(const CharSet& letters, char default_letter) {
  Session.CommandSet = letters;
  Session.CommandList = BuildCommandList(letters, default_letter, DefaultsShown);
}

char PromptCommand(std::string_view label, char default_letter, bool allow_default) {
  PrintLine(" ");
  Session.PromptText = std::string(label) + Session.CommandList + "?";
  for (;;) {
    ShowPrompt();
    std::string answer;
    bool took_default = false;
    GetAnswer(answer, allow_default, took_default);
    // The default passes the same test as a typed letter, so default_letter must be in CommandSet,
    // or an empty line is refused every time.
    char letter = allow_default && took_default ? default_letter : Upper(answer[0]);
    if (InCharSet(Session.CommandSet, letter)) return letter;
    InputRejected("a command");
  }
}

int16_t PromptNumber(std::string_view label, int16_t default_value, bool allow_default) {
  return AskNumber(label, default_value, allow_default, nullptr, nullptr);
}

int16_t PromptNumberBetween(std::string_view label, int16_t default_value, bool allow_default,
                            int16_t low, int16_t high) {
  return AskNumber(label, default_value, allow_default, &low, &high);
}

bool PromptYesNo(std::string_view label, bool default_yes, bool allow_default) {
  const char* choices = !allow_default ? " <Y or N> " : default_yes ? " <[Y]/N> " : " <Y/[N]> ";
  Session.PromptText = "\"" + Limit(label, kYesNoLabelLimit) + "\"" + choices;
  for (;;) {
    ShowPrompt();
    std::string answer;
    bool took_default = false;
    GetAnswer(answer, allow_default, took_default);
    if (allow_default && took_default) return default_yes;
    // Only the first letter or digit decides, so "yes" counts as Y. If nothing is left, the blank
    // put in its place is refused.
    SkipToAnswer(answer);
    char first = answer.empty() ? ' ' : Upper(answer[0]);
    if (first == 'Y') return true;
    if (first == 'N') return false;
    InputRejected("Yes or No");
  }
}

// The answer is stored either way, so a no also clears an earlier request.
void ConfirmQuit() { Session.QuitRequested = PromptYesNo("I Really want to Quit", false, DefaultsShown); }

char PageQuery(char mode) {
  // PromptCommand works from these two fields, and the menu around a listing still needs its own
  // values. The list is saved as text because the set alone does not tell which letter was
  // bracketed.
  CharSet saved_set = Session.CommandSet;
  std::string saved_list = Session.CommandList;
  Session.CommandSet = MakeCharSet("CEM");
  Session.CommandList =
      "More, End, or Continuous " + BuildCommandList(Session.CommandSet, 'M', DefaultsShown);
  mode = PromptCommand("Text... ", 'M', DefaultsShown);
  Session.CommandSet = saved_set;
  Session.CommandList = saved_list;
  return mode;
}

void WaitEndOfText() {
  PrintLine("");
  PrintText("End of text... Press any key to continue...");
  WaitForAnyKey();
  PrintLine("");
}

void PrintTextFile(std::string_view name, bool abortable) {
  std::string file_name(name);
  if (!FileExists(file_name)) {
    PrintError("File " + file_name + " does not exist in PrintTextFile!");
    PrintError("Please alert the sysop of this problem as soon as possible.");
    return;
  }
  PrintTextPages(OpenSysopTextReader(file_name), abortable);
}

void PrintTextPages(TextReader file, bool abortable) {
  bool stop = AtEnd(file);
  int line_count = 1;
  char mode = 'M';
  ListingKeys keys;
  while (!stop) {
    // The byte before tells a lone LF from the second half of a CR LF pair, which would otherwise
    // count twice.
    char previous = file.position > 0 ? static_cast<char>(file.data[file.position - 1]) : 0;
    char c = static_cast<char>(file.data[file.position++]);
    if (c == '\r') {
      ++line_count;
      PageCheck(line_count, mode, abortable, stop);
      PrintText(std::string(1, c));
    } else if (c == '\n' && previous != '\r') {
      // A line written on this system ends in LF alone: shown and counted as CR LF.
      ++line_count;
      PageCheck(line_count, mode, abortable, stop);
      PrintText("\r\n");
    } else if (c == '\f') {
      std::string line_ends;
      // Fills up the page: at a count of 20, three line ends are sent. The count is then put at
      // 22, so the check below does not ask and the next line end does.
      for (; line_count <= kLinesPerPage; ++line_count) line_ends += "\r\n";
      if (!line_ends.empty()) {
        PrintText(line_ends);
        line_count = kLinesPerPage;
      }
      PageCheck(line_count, mode, abortable, stop);
    } else {
      PrintText(std::string(1, c));
    }
    stop = stop || AtEnd(file);
    // Asked once per character, so a key is looked for at the first and then every 32nd. Without
    // abortable the call is skipped and no key is consumed.
    if (abortable && ListingKeyHit(keys)) {
      stop = true;
      PrintLine("");
    }
  }
  if (mode != 'E') WaitEndOfText();
}
