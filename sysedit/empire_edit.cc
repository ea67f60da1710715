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

// Runs one edit of the empire's record and stays.
template <void (*Edit)(EmpireRecord&)>
MenuNext EditField(EmpireEditing& editing) {
  Edit(Empires[editing.number]);
  return MenuNext::Stay;
}

// The record's lines show the letters with their values, so the editor
// shows itself and its table lists nothing.
const MenuCommand<EmpireEditing> kEmpireEditMenu[] = {
    {.Letter = 'R', .Run = EditField<[](EmpireRecord& e) { AskName("Real Name", e.PlayerName); }>},
    {.Letter = 'A', .Run = EditField<[](EmpireRecord& e) { AskName("Empire Name", e.Name); }>},
    {.Letter = 'B', .Run = EditField<ToggleSlotFree>},
    {.Letter = 'C', .Run = EditField<[](EmpireRecord& e) { e.Dead = !e.Dead; }>},
    {.Letter = 'D',
     .Run = EditField<[](EmpireRecord& e) {
       e.LastDayOn = PromptNumber("Last Day on", 0, DefaultsHidden);
     }>},
    {.Letter = 'P',
     .Run = [](EmpireEditing& editing) {
       EditOwnedPlanets(editing.number);
       return MenuNext::Stay;
     }},
    {.Letter = 'Z',
     .Run = [](EmpireEditing& editing) {
       editing.number = AskEmpireNumber("New Empire to Edit");
       return MenuNext::Stay;
     }},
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
