#include <string>

#include "door/door_session.h"
#include "door/menu.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "model/data_base.h"
#include "model/planet_id.h"
#include "model_door/planet_prompts.h"
#include "model/sorted_lists.h"
#include "sysedit/sysop_editor.h"

namespace {

int16_t AskValue(const char* label) { return PromptNumber(label, 0, DefaultsHidden); }

// The map is drawn from the planet list, so a moved planet takes its new
// place in it at once.
void MovePlanet(int16_t& coordinate, const char* label) {
  coordinate = AskValue(label);
  SortPlanetOrder();
}

// An unowned planet is nobody's and nameless; it keeps one day's ships.
void ToggleUnowned(PlanetRecord& planet) {
  planet.Unowned = !planet.Unowned;
  if (!planet.Unowned) return;
  planet.Name = BlankName();
  planet.Ships = planet.Production;
  planet.Owner = 0;
}

std::string OwnerText(const PlanetRecord& planet) {
  if (planet.Unowned || planet.Owner == 0) return "     (Renegades....)";
  return "     (" + EmpireName(planet.Owner) + ")";
}

// The planet being edited: its identifier and its number.
struct PlanetEditing {
  PlanetId id;
  int16_t number = 0;
};

void ShowPlanet(PlanetEditing& editing) {
  const PlanetId& id = editing.id;
  const int16_t number = editing.number;
  const PlanetRecord& planet = Planets[number];
  PrintLine("Planet: " + id + " (" + std::to_string(number) + ")");
  PrintLine(" <A> name:   " + planet.Name);
  PrintLine(" <B> Xcoord  " + std::to_string(planet.X) + " <C> Ycoord  " + std::to_string(planet.Y));
  PrintLine(" <D> Owner   " + std::to_string(planet.Owner));
  PrintLine(OwnerText(planet));
  PrintLine(" <E> Prod    " + std::to_string(planet.Production) + " <F> Pop     " +
            std::to_string(planet.Ships));
  PrintLine(" <G> UnOwned " + FlagText(planet.Unowned) + " <H> Plague  " + FlagText(planet.Plagued));
  PrintLine(" <Z> Select new planet...");
  PrintLine(" <Q> Quit  ");
}

// Runs one edit of the planet's record and stays.
template <void (*Edit)(PlanetRecord&)>
MenuNext EditField(PlanetEditing& editing) {
  Edit(Planets[editing.number]);
  return MenuNext::Stay;
}

// The record's lines show the letters with their values, so the editor
// shows itself and its table lists nothing.
const MenuCommand<PlanetEditing> kPlanetEditMenu[] = {
    {.Letter = 'A', .Run = EditField<[](PlanetRecord& p) { AskName("Planet.", p.Name); }>},
    {.Letter = 'B', .Run = EditField<[](PlanetRecord& p) { MovePlanet(p.X, "Xval"); }>},
    {.Letter = 'C', .Run = EditField<[](PlanetRecord& p) { MovePlanet(p.Y, "Yval"); }>},
    {.Letter = 'D', .Run = EditField<[](PlanetRecord& p) { p.Owner = AskValue("Own"); }>},
    {.Letter = 'E', .Run = EditField<[](PlanetRecord& p) { p.Production = AskValue("Prod"); }>},
    {.Letter = 'F', .Run = EditField<[](PlanetRecord& p) { p.Ships = AskValue("Pop"); }>},
    {.Letter = 'G', .Run = EditField<ToggleUnowned>},
    {.Letter = 'H', .Run = EditField<[](PlanetRecord& p) { p.Plagued = !p.Plagued; }>},
    {.Letter = 'Z',
     .Run = [](PlanetEditing& editing) {
       editing.id = AskPlanet("New Planet to Edit", editing.id, DefaultsHidden);
       editing.number = PlanetIndex(editing.id);
       return MenuNext::Stay;
     }},
    {.Letter = 'Q', .Run = [](PlanetEditing&) { return MenuNext::Leave; }},
};

}  // namespace

void PlanetEdit(int16_t number) {
  PlanetEditing editing;
  editing.id = number == 0 ? AskPlanet("Planet Edit", "AA", DefaultsHidden) : PlanetIdText(number);
  editing.number = PlanetIndex(editing.id);
  const Menu<PlanetEditing> menu = {.Prompt = "Planet Edit",
                                    .Default = 'Q',
                                    .Commands = kPlanetEditMenu,
                                    .Listing = MenuListing::Unlisted,
                                    .Show = ShowPlanet};
  RunMenu(menu, editing);
}
