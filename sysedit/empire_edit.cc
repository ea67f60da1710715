#include <string>

#include "door/door_session.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "model/data_base.h"
#include "model/planet_prompts.h"
#include "sysedit/sysop_editor.h"

namespace {

const CharSet kEmpireEditLetters = MakeCharSet("ABCDPQRZ");
constexpr char kEmpireEditDefault = 'Q';

int16_t AskEmpireNumber(const char* label) {
  for (;;) {
    int16_t number = PromptNumber(label, 0, DefaultsHidden);
    if (number >= 1 && number <= EmpireCount()) return number;
    PrintLine("Invalid Empire !");
  }
}

// A freed slot loses its player and names, but its planets stay his: the
// sysop decides separately what becomes of them.
void ToggleSlotFree(EmpireRecord& empire) {
  empire.SlotFree = !empire.SlotFree;
  if (!empire.SlotFree) return;
  empire.PlayerName = BlankName();
  empire.Name = BlankName();
  empire.DailyProduction = 0;
  empire.ShipsAvailable = 0;
}

struct EmpireField {
  char letter;
  void (*edit)(EmpireRecord&);
};

const EmpireField kEmpireFields[] = {
    {.letter = 'R', .edit = [](EmpireRecord& e) { AskName("Real Name", e.PlayerName); }},
    {.letter = 'A', .edit = [](EmpireRecord& e) { AskName("Empire Name", e.Name); }},
    {.letter = 'B', .edit = ToggleSlotFree},
    {.letter = 'C', .edit = [](EmpireRecord& e) { e.Dead = !e.Dead; }},
    {.letter = 'D',
     .edit = [](EmpireRecord& e) { e.LastDayOn = PromptNumber("Last Day on", 0, DefaultsHidden); }},
};

void ShowEmpire(int16_t number) {
  const EmpireRecord& empire = Empires[number];
  PrintLine("Empire #:" + std::to_string(number) + " <R>eal Name:" + empire.PlayerName);
  PrintLine(" <A> name:   " + empire.Name);
  PrintLine(" <B> Unused: " + FlagText(empire.SlotFree));
  PrintLine(" <C> Died:   " + FlagText(empire.Dead));
  PrintLine(" <D> Day :   " + std::to_string(empire.LastDayOn));
  PrintLine(" <P> Edit all Planets of this Empire");
  PrintLine(" <Z> Select new Empire...");
  PrintLine(" <Q> Quit  ");
}

// Each planet the empire owns when the turn comes to it, in number order.
void EditOwnedPlanets(int16_t empire) {
  bool any = false;
  for (int16_t n = 1; n <= PlanetCount(); ++n) {
    if (Planets[n].Owner != empire) continue;
    any = true;
    PlanetEdit(n);
  }
  PrintLine(" ");
  PrintLine(any ? "That was the last Planet!" : "There were no planets to edit!");
  PrintLine(" ");
}

}  // namespace

void EmpireEdit() {
  int16_t number = AskEmpireNumber("Empire Edit");
  for (;;) {
    ShowEmpire(number);
    InstallCommands(kEmpireEditLetters, kEmpireEditDefault);
    DrawStatusLine();
    const char letter = PromptCommand("Empire Edit", kEmpireEditDefault, DefaultsShown);
    if (letter == 'Q') return;
    if (letter == 'P') {
      EditOwnedPlanets(number);
    } else if (letter == 'Z') {
      number = AskEmpireNumber("New Empire to Edit");
    } else {
      for (const EmpireField& field : kEmpireFields) {
        if (field.letter == letter) field.edit(Empires[number]);
      }
    }
  }
}
