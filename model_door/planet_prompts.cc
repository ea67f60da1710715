#include "model_door/planet_prompts.h"

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/line_input.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "model/data_base.h"
#include "model/planet_id.h"

namespace {

constexpr size_t kLabelLimit = 20;
constexpr size_t kNameLimit = 40;

std::string Label(std::string_view label) { return std::string(label.substr(0, kLabelLimit)); }

PlanetId InCapitals(PlanetId id) {
  for (char& c : id) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return id;
}

// The identifier an answer names: its first two characters, a single
// character padded with a blank (which no identifier holds).
PlanetId AnswerId(const std::string& answer) {
  PlanetId id = answer.substr(0, 2);
  if (id.size() == 1) id += ' ';
  return InCapitals(id);
}

bool NamesPlanet(const PlanetId& id) {
  if (id.size() != 2) return false;
  for (char c : id) {
    if (c < 'A' || c > 'Z') return false;
  }
  const int index = PlanetIndex(id);
  return index >= 1 && index <= PlanetCount();
}

// One whole line as typed, blanks included: in local mode from the local
// keyboard, else the caller's.
std::string ReadNameLine() {
  if (Settings.LocalMode) {
    Session.StackedInput = ReadLocalLine();
  } else {
    ReadLine();
  }
  std::string line = Session.StackedInput;
  Session.StackedInput.clear();
  return line;
}

}  // namespace

bool IsBlank(std::string_view text) { return IsBlankText(text); }

PlanetId AskPlanet(std::string_view label, const PlanetId& default_id, bool defaults_shown) {
  const std::string name = Label(label);
  Session.PromptText = defaults_shown ? name + "[" + default_id + "]>" : name + ">";
  PlanetId id;
  for (;;) {
    ShowPrompt();
    std::string answer;
    bool took_default = false;
    GetAnswer(answer, defaults_shown, took_default);
    id = defaults_shown && took_default ? InCapitals(default_id) : AnswerId(answer);
    if (NamesPlanet(id)) break;
    InputRejected("A Planet");
  }
  SetForeground(kNormalColour);
  return id;
}

void AskName(std::string_view label, std::string& name) {
  const std::string what = Label(label);
  if (!Session.StackedInput.empty()) {
    PrintLine(" flushing stack...");
    PrintLine(" Stack:" + Session.StackedInput);
    Session.StackedInput.clear();
  }
  Session.PromptText = "Name of new " + what + " (40 char max) >";
  for (;;) {
    PrintLine("Please input the name of your new " + what + ". (40 char max)");
    PrintText(">");
    SetForeground(kInputColour);
    // Every caller who lists the empires sees the name: no control codes.
    std::string line = PrintableText(ReadNameLine());
    if (line.size() > kNameLimit) {
      PrintError("I told you... 40 chars! So I Truncated It... Sue Me!!!");
      line.resize(kNameLimit);
    }
    // The name changes only once confirmed: an abnormal exit meanwhile
    // saves the data base with the old one.
    if (IsBlank(line)) {
      PrintError("Error, name of " + what + " must contain at least 1 non blank char");
    } else if (PromptYesNo(line, false, DefaultsShown)) {
      name = line;
      return;
    } else {
      PrintError(" Gee, I am sorry you don't like it! Ok, try again, then...");
    }
  }
}
