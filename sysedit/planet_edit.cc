#include <string>

#include "door/door_session.h"
#include "door/prompts.h"
#include "door/supervision.h"
#include "door/terminal_output.h"
#include "model/data_base.h"
#include "model/planet_id.h"
#include "model/planet_prompts.h"
#include "model/sorted_lists.h"
#include "sysedit/sysop_editor.h"

namespace {

const CharSet kPlanetEditLetters = MakeCharSet("ABCDEFGHQZ");
constexpr char kPlanetEditDefault = 'Q';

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

struct PlanetField {
  char letter;
  void (*edit)(PlanetRecord&);
};

const PlanetField kPlanetFields[] = {
    {.letter = 'A', .edit = [](PlanetRecord& p) { AskName("Planet.", p.Name); }},
    {.letter = 'B', .edit = [](PlanetRecord& p) { MovePlanet(p.X, "Xval"); }},
    {.letter = 'C', .edit = [](PlanetRecord& p) { MovePlanet(p.Y, "Yval"); }},
    {.letter = 'D', .edit = [](PlanetRecord& p) { p.Owner = AskValue("Own"); }},
    {.letter = 'E', .edit = [](PlanetRecord& p) { p.Production = AskValue("Prod"); }},
    {.letter = 'F', .edit = [](PlanetRecord& p) { p.Ships = AskValue("Pop"); }},
    {.letter = 'G', .edit = ToggleUnowned},
    {.letter = 'H', .edit = [](PlanetRecord& p) { p.Plagued = !p.Plagued; }},
};

std::string OwnerText(const PlanetRecord& planet) {
  if (planet.Unowned || planet.Owner == 0) return "     (Renegades....)";
  return "     (" + EmpireName(planet.Owner) + ")";
}

void ShowPlanet(const PlanetId& id, int16_t number) {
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

}  // namespace

void PlanetEdit(int16_t number) {
  PlanetId id = number == 0 ? AskPlanet("Planet Edit", "AA", DefaultsHidden) : PlanetIdText(number);
  number = PlanetIndex(id);
  for (;;) {
    ShowPlanet(id, number);
    InstallCommands(kPlanetEditLetters, kPlanetEditDefault);
    DrawStatusLine();
    const char letter = PromptCommand("Planet Edit", kPlanetEditDefault, DefaultsShown);
    if (letter == 'Q') return;
    if (letter == 'Z') {
      id = AskPlanet("New Planet to Edit", id, DefaultsHidden);
      number = PlanetIndex(id);
    } else {
      for (const PlanetField& field : kPlanetFields) {
        if (field.letter == letter) field.edit(Planets[number]);
      }
    }
  }
}
