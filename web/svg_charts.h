// The page's pictures as inline SVG, drawn from plain data: a line chart of
// the race over the game days, and the galaxy's planets on the map's grid.
// Each scales to the width it is given (a viewBox, no fixed size).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// How line number `index` of a chart is drawn, the same in its legend:
// a colour, and beyond the palette a dash pattern as well.
struct LineStyle {
  const char* Colour;
  const char* Dashes;  // an SVG stroke-dasharray; "" for a solid line
};
LineStyle LineStyleFor(int index);

struct ChartLine {
  int Empire = 0;
  std::string Name;                           // in the PC character set
  std::vector<std::pair<int, int>> Points{};  // (game day, value), by day
};

struct LineChart {
  std::string Title;      // what the picture shows, for readers that cannot see it
  std::string ValueName;  // the values' axis, e.g. "planets"
  std::vector<ChartLine> Lines;
};

// One <polyline class="race-line"> per line, in the order given, styled by
// its place; days along, values up from 0.
std::string LineChartSvg(const LineChart& chart);

struct GalaxyPlanet {
  std::string Id;
  int16_t X = 0;  // column, 1..map size
  int16_t Y = 0;  // row, 1 at the top
};

// The map_size by map_size grid with each planet's id in its cell
// (<text class="planet-id">), as the text map lays them out.
std::string GalaxySvg(const std::vector<GalaxyPlanet>& planets, int map_size);
