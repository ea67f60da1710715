#include "gameplay/view_around.h"

#include <algorithm>
#include <string>

#include "door/door_session.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "gameplay/player_session.h"
#include "model/data_base.h"
#include "model_door/map_render.h"
#include "model/planet_id.h"
#include "model_door/planet_prompts.h"

namespace {

constexpr int16_t kPreviewWidth = 11;
constexpr int16_t kNarrowestView = 4;
constexpr int16_t kWidestView = 23;

int16_t ViewWidth() {
  if (CurrentEmpire == 0) return kPreviewWidth;
  int16_t& stored = PlayerEmpire().ViewWidth;
  // A width outside the range (a hand edit) counts as not chosen.
  if (stored < kNarrowestView || stored > kWidestView) {
    // Answers typed ahead belong to the view and the commands after it (as
    // the help's example shows): the question waits for a V typed alone.
    if (!Session.StackedInput.empty()) {
      PrintLine(" You haven't chosen your default view size: " + std::to_string(kPreviewWidth) +
                " this time.");
      return kPreviewWidth;
    }
    PrintLine(" You haven't chosen your default view size.");
    stored = PromptNumberBetween("View Width", kPreviewWidth, DefaultsShown, kNarrowestView,
                                 kWidestView);
  }
  return stored;
}

}  // namespace

void ViewAroundPlanet() {
  PrintLine("");
  // The division drops the remainder: widths 10 and 11 both give 5, a window of 11 columns.
  const int half = ViewWidth() / 2;
  const PlanetId id = AskPlanet("Check out...", Player.LastFrom, DefaultsShown);
  PrintLine("");
  Player.LastFrom = id;
  PrintLine("View around Planet " + id + ": ");
  const PlanetRecord& planet = Planets[PlanetIndex(id)];
  const int map_size = Parameters.MapSize;
  // Near an edge the window shrinks instead of shifting: with X at 3 and half at 5 it runs from
  // column 1 to 8.
  const auto start_x = static_cast<int16_t>(std::max(1, planet.X - half));
  const auto end_x = static_cast<int16_t>(std::min(map_size, planet.X + half));
  const auto start_y = static_cast<int16_t>(std::max(1, planet.Y - half));
  const auto end_y = static_cast<int16_t>(std::min(map_size, planet.Y + half));
  TextWriter unused = CreateTextWriter("");
  bool abort = false;
  DrawMapSection(start_x, start_y, end_x, end_y, 'B', 'B', false, unused, false, abort);
  PrintLine(" ");
}
