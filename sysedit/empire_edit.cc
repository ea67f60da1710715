// The empire editor (E): one empire's record shown with its letters, each
// letter changing one field at once, P for every planet the empire owns and
// Z for another empire.
#include <string>

#include "door/door_session.h"
#include "door/menu.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "model/data_base.h"
#include "model_door/planet_prompts.h"
#include "sysedit/sysop_editor.h"

namespace {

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

void ToggleDead(EmpireRecord& empire) { empire.Dead = !empire.Dead; }

// The empire being edited, by number.
struct EmpireEditing {
  int16_t number = 0;
};

void ShowEmpire(EmpireEditing& editing) {
  const int16_t number = editing.number;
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

EmpireRecord& Edited(EmpireEditing& editing) { return Empires[editing.number]; }

// The record's lines show the letters with their values, so the editor
// shows itself and its table lists nothing.
const MenuCommand<EmpireEditing> kEmpireEditMenu[] = {
    {.Letter = 'R',
     .Run = RunAndStay([](EmpireEditing& e) { AskName("Real Name", Edited(e).PlayerName); })},
    {.Letter = 'A', .Run = RunAndStay([](EmpireEditing& e) { AskName("Empire Name", Edited(e).Name); })},
    {.Letter = 'B', .Run = RunAndStay([](EmpireEditing& e) { ToggleSlotFree(Edited(e)); })},
    {.Letter = 'C', .Run = RunAndStay([](EmpireEditing& e) { ToggleDead(Edited(e)); })},
    {.Letter = 'D',
     .Run = RunAndStay([](EmpireEditing& e) {
       Edited(e).LastDayOn = PromptNumber("Last Day on", 0, DefaultsHidden);
     })},
    {.Letter = 'P', .Run = RunAndStay([](EmpireEditing& e) { EditOwnedPlanets(e.number); })},
    {.Letter = 'Z',
     .Run = RunAndStay([](EmpireEditing& e) { e.number = AskEmpireNumber("New Empire to Edit"); })},
    {.Letter = 'Q', .Run = [](EmpireEditing&) { return MenuNext::Leave; }},
};

}  // namespace

void EmpireEdit() {
  EmpireEditing editing{.number = AskEmpireNumber("Empire Edit")};
  // The planet editor (P) leaves the letters with the default H.
  const Menu<EmpireEditing> menu = {.Prompt = "Empire Edit",
                                    .Default = 'Q',
                                    .Commands = kEmpireEditMenu,
                                    .Listing = MenuListing::Unlisted,
                                    .Show = ShowEmpire,
                                    .InstallEveryPrompt = true};
  RunMenu(menu, editing);
}
