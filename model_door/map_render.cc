/*
 * Draws a grid of planet ids row by row, to the caller or into a text file. ShowMap turns a line
 * width into a column count, has MapSections cut the map into vertical strips and passes them in
 * turn to DrawMapSection, with one abort flag shared by them all. DrawMapSection walks PlanetOrder
 * once, filling a row of cells and printing it when a later row begins. The text gathers in a
 * MapLine, which puts it out at colour changes and line ends.
 */
#include "model_door/map_render.h"

#include <algorithm>
#include <string>
#include <vector>

#include "door/door_session.h"
#include "door/line_input.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "model/data_base.h"
#include "model/game_parameters.h"
#include "model/planet_id.h"

namespace {

struct MapCell {
  std::string text = ".  ";
  bool own = false;
};

// One map line, written as few pieces as its colour changes allow.
struct MapLine {
  bool to_file;
  TextWriter& file;
  bool coloured;  // colour changes are made (the caller, not plain)
  std::string pending;

  void Add(std::string_view text) { pending += text; }
  void Colour(ColourRole role) {
    if (!coloured) return;
    // Text already gathered belongs to the old colour, so it must go out before the change.
    Flush();
    SetForeground(role);
  }
  void Flush() {
    if (pending.empty()) return;
    PrintTextOrFile(pending, to_file, file);
    pending.clear();
  }
  void End() {
    PrintLineOrFile(pending, to_file, file);
    pending.clear();
  }
};

bool LeftLabels(char label_mode) { return label_mode == 'B' || label_mode == 'L'; }
bool RightLabels(char label_mode) { return label_mode == 'B' || label_mode == 'R'; }

void PrintColumnHeader(int16_t start_x, int16_t end_x, char label_mode, MapLine& line) {
  line.Colour(kSpecialColour);
  // One character less than the lead-in PrintRow gives its cells, with or without left labels, so
  // both must change together to keep numbers over their columns.
  if (LeftLabels(label_mode)) line.Add("   ");
  for (int x = start_x; x <= end_x; ++x) line.Add(NumberTextWidth(x, 3));
  line.End();
  line.Colour(kNormalColour);
}

void PrintRow(int r, const std::vector<MapCell>& cells, char label_mode, MapLine& line) {
  if (LeftLabels(label_mode)) {
    line.Colour(kSpecialColour);
    line.Add(NumberTextWidth(r, 3) + " ");
    line.Colour(kNormalColour);
  } else {
    line.Add(" ");
  }
  for (const MapCell& cell : cells) {
    if (cell.own) line.Colour(kInputColour);
    line.Add(cell.text);
    if (cell.own) line.Colour(kNormalColour);
  }
  if (RightLabels(label_mode)) {
    line.Colour(kSpecialColour);
    line.Add(NumberTextWidth(r, 3) + " ");
    line.End();
    line.Colour(kNormalColour);
  } else {
    line.End();
  }
}

bool OwnPlanet(const PlanetId& id) {
  if (CurrentEmpire == 0) return false;
  const int index = PlanetIndex(id);
  // The range test comes first because PlanetIndex may give an index outside Planets.
  return index >= 1 && index <= PlanetCount() && Planets[index].Owner == CurrentEmpire;
}

MapCell PlanetCell(const PlanetId& id, bool plain) {
  MapCell cell{id + " ", OwnPlanet(id)};
  if (!cell.own && !plain) {
    for (char& c : cell.text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return cell;
}

// The map width: the player's stored choice, or asked.
int16_t ChooseMapWidth() {
  if (CurrentEmpire == 0) {
    PrintLine("Pick a width for creation of this map.");
    return PromptNumberBetween("Map Width", 80, DefaultsShown, kNarrowestMapWidth, INT16_MAX);
  }
  int16_t& stored = Empires[CurrentEmpire].MapWidth;
  // Asked only below the narrowest width, so a stored 9 to 31 is kept although the prompt itself
  // takes 32 to 132.
  if (stored < kNarrowestMapWidth) {
    PrintLine("you haven't chosen a default Map Width yet");
    stored = PromptNumberBetween("Map Width", 80, DefaultsShown, 32, 132);
  }
  return stored;
}

struct MapSection {
  int16_t start_x;
  int16_t end_x;
  char label_mode;
};

// The sections as wide as cols allows: the first and the last take one column
// more, the middle ones two. Counting MapSize div cols sections (one more for
// a remainder) can leave the last counted one without columns; the last
// section that has columns is then drawn as the last, with right labels.
std::vector<MapSection> MapSections(int map_size, int cols) {
  const int count = map_size / cols + (map_size % cols != 0 ? 1 : 0);
  std::vector<MapSection> sections;
  int start_x = 1;
  int end_x = std::min(cols, map_size);
  for (int s = 1; s <= count && start_x <= map_size; ++s) {
    // A lone section carries labels on both sides and gets no extra column. With cols 24 and a map
    // of 50, three sections are counted, but 1-25 and 26-50 already cover it, so the loop stops
    // after two.
    if (count > 1) end_x = std::min(end_x + (s == 1 || s == count ? 1 : 2), map_size);
    sections.push_back({static_cast<int16_t>(start_x), static_cast<int16_t>(end_x), 'N'});
    start_x = end_x + 1;
    end_x = std::min(end_x + cols, map_size);
  }
  for (size_t s = 0; s < sections.size(); ++s) {
    const bool first = s == 0, last = s + 1 == sections.size();
    sections[s].label_mode = first && last ? 'B' : first ? 'L' : last ? 'R' : 'N';
  }
  return sections;
}

}  // namespace

void DrawMapSection(int16_t start_x, int16_t start_y, int16_t end_x, int16_t end_y,
                    char header_mode, char label_mode, bool to_file, TextWriter& file, bool plain,
                    bool& abort) {
  if (abort) return;
  MapLine line{to_file, file, !plain && !to_file, {}};
  if (header_mode == 'U' || header_mode == 'B') PrintColumnHeader(start_x, end_x, label_mode, line);
  // A reversed range gives an empty row instead of a negative size.
  const std::vector<MapCell> empty_row(std::max(end_x - start_x + 1, 0));
  std::vector<MapCell> cells = empty_row;
  int r = start_y;
  auto print_row = [&] {
    PrintRow(r, cells, label_mode, line);
    ++r;
    cells = empty_row;
    // A key stops what the caller watches; a map file is always written whole,
    // since its writer reports it as written.
    if (!to_file && KeyHit()) abort = true;
  };
  // Relies on PlanetOrder ascending by Y: a row is printed once an entry of a later row turns up,
  // and an entry for a row already printed would be lost. The order of X within a row does not
  // matter; of two planets on one spot the later entry shows.
  for (int i = 1; i <= PlanetCount() && !abort; ++i) {
    const PlanetSortEntry& entry = PlanetOrder[i];
    if (entry.Y >= start_y && entry.Y <= end_y) {
      while (!abort && entry.Y > r) print_row();
      if (entry.Y == r && entry.X >= start_x && entry.X <= end_x) {
        cells[entry.X - start_x] = PlanetCell(entry.Id, plain);
      }
    }
    if (!to_file && KeyHit()) abort = true;
  }
  while (!abort && r <= end_y) print_row();
  if (!abort && (header_mode == 'D' || header_mode == 'B')) {
    PrintColumnHeader(start_x, end_x, label_mode, line);
  }
}

void ShowMap(bool ask_capture, bool to_file, TextWriter& file) {
  if (ask_capture) {
    PrintLine("");
    PrintLine("You should capture this map and print it as an aid in game play.");
    PrintLine("");
    if (!PromptYesNo("Y-ready to capture | N-Please abort!", false, DefaultsShown)) return;
  }
  for (int n = 0; n < 3; ++n) PrintLineOrFile(" ", to_file, file);
  // Three characters a column, less two columns for the labels: width 80 gives 24. The width is at
  // least 9, which keeps this at 1 or more; MapSections divides by it.
  const int cols = ChooseMapWidth() / 3 - 2;
  const int16_t map_size = Parameters.MapSize;
  bool abort = false;
  for (const MapSection& section : MapSections(map_size, cols)) {
    DrawMapSection(section.start_x, 1, section.end_x, map_size, 'B', section.label_mode, to_file,
                   file, true, abort);
    if (abort) break;
    for (int n = 0; n < 4; ++n) PrintLineOrFile(" ", to_file, file);
  }
}
