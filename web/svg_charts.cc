/*
 * Builds SVG markup by appending strings, for a line chart and for a map on a grid. LineChartSvg
 * first scans all points for the range of days and the highest value and fixes the scale in a
 * Plot; Axes and Polyline then ask that same Plot for positions, so grid and lines agree. A line's
 * style and its small shift follow from its place in the chart alone, which lets a legend in the
 * same order match it. Names and titles are escaped as they are put in.
 */
#include "web/svg_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "web/html_text.h"

namespace {

constexpr LineStyle kPalette[] = {
    {"#1f77b4", ""}, {"#d62728", ""}, {"#2ca02c", ""}, {"#ff7f0e", ""},
    {"#9467bd", ""}, {"#8c564b", ""}, {"#e377c2", ""}, {"#17becf", ""},
    {"#7f7f7f", ""}, {"#bcbd22", ""}, {"#393b79", ""}, {"#637939", ""},
};
constexpr const char* kDashes[] = {"", "7 4", "2 3", "9 3 2 3"};
constexpr int kPaletteSize = static_cast<int>(std::size(kPalette));

// A coordinate with at most one decimal, as short as it can be written.
std::string Coordinate(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string out = text;
  if (out.ends_with(".0")) out.resize(out.size() - 2);
  // A value such as -0.04 prints as "-0.0", is cut to "-0" above and leaves as "0".
  return out == "-0" ? "0" : out;
}

// The step between axis ticks: 1, 2 or 5 times a power of ten, at least `raw`.
int NiceStep(double raw) {
  // Tries 1, 2, 5, 10, 20, 50 and so on and returns the first that reaches raw: 7.5 gives 10, 0.25
  // gives 1. The step is a whole number of at least 1, so the loops over ticks move on and
  // dividing by it is valid.
  int power = 1;
  for (;;) {
    for (int factor : {1, 2, 5}) {
      if (factor * power >= raw) return factor * power;
    }
    power *= 10;
  }
}

// The plot area of a line chart in the viewBox's units.
struct Plot {
  static constexpr double kWidth = 420, kHeight = 250;
  static constexpr double kLeft = 52, kRight = 12, kTop = 30, kBottom = 34;  // room for 5 digits
  // top_value must be above 0, since Y and UnitHeight divide by it.
  int first_day, last_day, top_value;
  double dodge = 0;  // how far apart lines of equal values are drawn

  double X(int day) const {
    const double width = kWidth - kLeft - kRight;
    // A single day would make the division below one by zero; it stands in the middle instead.
    if (last_day == first_day) return kLeft + width / 2;
    return kLeft + width * (day - first_day) / (last_day - first_day);
  }
  // SVG counts y downward, so value 0 lies at the bottom, 30 + 186 = 216, and top_value at 30.
  // With a top of 20, value 5 lands at 216 - 46.5 = 169.5. Negative values are drawn as 0, and
  // shift is added after scaling, in viewBox units.
  double Y(int value, double shift = 0) const {
    const double height = kHeight - kTop - kBottom;
    return kTop + height - height * std::max(value, 0) / top_value + shift;
  }
  double UnitHeight() const { return (kHeight - kTop - kBottom) / top_value; }
};

std::string Axes(const Plot& plot, int value_step, const std::string& value_name) {
  std::string svg = "<g class=\"axes\" font-size=\"13\" fill=\"#555\">";
  // top_value is a multiple of value_step, so the last grid line falls exactly on the top of the
  // plot.
  for (int v = 0; v <= plot.top_value; v += value_step) {
    const std::string y = Coordinate(plot.Y(v));
    svg += "<line x1=\"" + Coordinate(Plot::kLeft) + "\" y1=\"" + y + "\" x2=\"" +
           Coordinate(Plot::kWidth - Plot::kRight) + "\" y2=\"" + y +
           "\" stroke=\"#ddd\" stroke-width=\"1\"/>";
    svg += "<text x=\"" + Coordinate(Plot::kLeft - 6) + "\" y=\"" + Coordinate(plot.Y(v) + 5) +
           "\" text-anchor=\"end\">" + std::to_string(v) + "</text>";
  }
  const int day_step = NiceStep((plot.last_day - plot.first_day) / 5.0);
  // Rounds the first day up to a multiple of the step: days 3 to 28 give a step of 5 and a first
  // tick at (3 + 4) / 5 * 5 = 5.
  const int first_tick = (plot.first_day + day_step - 1) / day_step * day_step;
  const std::string base = Coordinate(Plot::kHeight - Plot::kBottom);
  for (int day = first_tick; day <= plot.last_day; day += day_step) {
    const std::string x = Coordinate(plot.X(day));
    svg += "<line x1=\"" + x + "\" y1=\"" + base + "\" x2=\"" + x + "\" y2=\"" +
           Coordinate(Plot::kHeight - Plot::kBottom + 5) + "\" stroke=\"#999\"/>";
    svg += "<text x=\"" + x + "\" y=\"" + Coordinate(Plot::kHeight - Plot::kBottom + 20) +
           "\" text-anchor=\"middle\">" + std::to_string(day) + "</text>";
  }
  svg += "<line x1=\"" + Coordinate(Plot::kLeft) + "\" y1=\"" + base + "\" x2=\"" +
         Coordinate(Plot::kWidth - Plot::kRight) + "\" y2=\"" + base + "\" stroke=\"#999\"/>";
  svg += "<text x=\"" + Coordinate(Plot::kWidth - Plot::kRight) + "\" y=\"" +
         Coordinate(Plot::kHeight - 4) + "\" text-anchor=\"end\">game day</text>";
  svg += "<text x=\"4\" y=\"13\">" + HtmlEscaped(value_name) + "</text>";
  return svg + "</g>";
}

// The shifts are centred on the true height: three lines with a dodge of 2 move by -2, 0 and 2.
std::string Polyline(const Plot& plot, const ChartLine& line, int index, int count) {
  const LineStyle style = LineStyleFor(index);
  // Lines of equal values (empires of one planet each) lie side by side, not
  // one hidden under another; never so far apart as to mislead.
  const double shift = (index - (count - 1) / 2.0) * plot.dodge;
  std::string points;
  for (const auto& [day, value] : line.Points) {
    if (!points.empty()) points += ' ';
    points += Coordinate(plot.X(day)) + "," + Coordinate(plot.Y(value, shift));
  }
  std::string svg = "<polyline class=\"race-line\" data-empire=\"" + std::to_string(line.Empire) +
                    "\" points=\"" + points + "\" fill=\"none\" stroke=\"" + style.Colour +
                    "\" stroke-width=\"2.2\" stroke-linejoin=\"round\"";
  if (*style.Dashes) svg += std::string(" stroke-dasharray=\"") + style.Dashes + "\"";
  svg += "><title>" + HtmlOfGameText(line.Name) + "</title></polyline>";
  // A line of one day is a point: its mark shows it.
  if (!line.Points.empty()) {
    // Points are ordered by day, so the last one is the latest; the same shift keeps the mark on
    // its line.
    const auto& [day, value] = line.Points.back();
    svg += "<circle class=\"race-end\" cx=\"" + Coordinate(plot.X(day)) + "\" cy=\"" +
           Coordinate(plot.Y(value, shift)) + "\" r=\"3\" fill=\"" + style.Colour + "\"/>";
  }
  return svg;
}

}  // namespace

// The colour changes with each index and the dash pattern after each round of 12 colours: index 13
// is the second colour with "7 4". Styles repeat from index 48 on. The index must not be negative,
// as % would then give a negative subscript.
LineStyle LineStyleFor(int index) {
  const int dashes = (index / kPaletteSize) % static_cast<int>(std::size(kDashes));
  return {kPalette[index % kPaletteSize].Colour, kDashes[dashes]};
}

std::string LineChartSvg(const LineChart& chart) {
  int first_day = 0, last_day = 0, most = 0;
  bool any = false;
  for (const ChartLine& line : chart.Lines) {
    for (const auto& [day, value] : line.Points) {
      // The first point sets both ends; comparing it with the initial 0 would start the chart at
      // day 0.
      first_day = any ? std::min(first_day, day) : day;
      last_day = any ? std::max(last_day, day) : day;
      most = std::max(most, value);
      any = true;
    }
  }
  // Gives at most four steps up the axis: a highest value of 30 makes raw 7.5, the step 10 and the
  // top 30. Without a value above 0 both step and top are 1.
  const int value_step = NiceStep(std::max(most, 1) / 4.0);
  const int top_value = std::max(1, (most + value_step - 1) / value_step) * value_step;
  Plot plot{first_day, last_day, top_value};
  const int count = static_cast<int>(chart.Lines.size());
  // Dividing by the count keeps the whole bundle within 0.3 of one value's height, so shifted
  // lines cannot pass for a different value. With a top of 20 a unit is 9.3 high, and five lines
  // lie 0.558 apart.
  if (count > 1) plot.dodge = std::min(2.5, 0.3 * plot.UnitHeight() / count);
  std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + Coordinate(Plot::kWidth) + " " +
                    Coordinate(Plot::kHeight) +
                    "\" width=\"100%\" role=\"img\" xmlns=\"http://www.w3.org/2000/svg\">";
  svg += "<title>" + HtmlEscaped(chart.Title) + "</title>";
  svg += Axes(plot, value_step, chart.ValueName);
  for (size_t k = 0; k < chart.Lines.size(); ++k) {
    svg += Polyline(plot, chart.Lines[k], static_cast<int>(k), count);
  }
  return svg + "</svg>";
}

std::string GalaxySvg(const std::vector<GalaxyPlanet>& planets, int map_size) {
  constexpr double kCell = 20, kLeft = 26, kTop = 18, kEdge = 6;
  const int size = std::max(map_size, 1);
  const double width = kLeft + size * kCell + kEdge, height = kTop + size * kCell + kEdge;
  // Cells count from 1, so taking off a half gives the centre: column 1 is at 26 + 10 = 36.
  auto cell_x = [&](int x) { return kLeft + (x - 0.5) * kCell; };
  auto cell_y = [&](int y) { return kTop + (y - 0.5) * kCell; };
  std::string svg = "<svg class=\"galaxy\" viewBox=\"0 0 " + Coordinate(width) + " " +
                    Coordinate(height) +
                    "\" width=\"100%\" role=\"img\" xmlns=\"http://www.w3.org/2000/svg\">"
                    "<title>The galaxy: every planet at its column and row</title>";
  // The grid, a line per cell on small maps and per five cells on large ones.
  const int every = size <= 40 ? 1 : 5;
  std::string grid;
  for (int k = 0; k <= size; k += every) {
    grid += "M" + Coordinate(kLeft + k * kCell) + " " + Coordinate(kTop) + "V" +
            Coordinate(kTop + size * kCell) + "M" + Coordinate(kLeft) + " " +
            Coordinate(kTop + k * kCell) + "H" + Coordinate(kLeft + size * kCell);
  }
  svg += "<rect x=\"" + Coordinate(kLeft) + "\" y=\"" + Coordinate(kTop) + "\" width=\"" +
         Coordinate(size * kCell) + "\" height=\"" + Coordinate(size * kCell) +
         "\" fill=\"#0d1b2a\"/><path d=\"" + grid + "\" stroke=\"#24384f\" stroke-width=\"0.6\"/>";
  // Column numbers on top and row numbers on the left, as on the text map.
  const int label_every = size <= 25 ? 1 : 5;
  svg += "<g class=\"axes\" font-size=\"8\" fill=\"#555\" text-anchor=\"middle\">";
  for (int k = 1; k <= size; ++k) {
    // Number 1 is shown even when otherwise only multiples of 5 are: a map of 30 shows 1, 5, 10
    // and so on to 30.
    if (k != 1 && k % label_every != 0) continue;
    svg += "<text x=\"" + Coordinate(cell_x(k)) + "\" y=\"" + Coordinate(kTop - 5) + "\">" +
           std::to_string(k) + "</text>";
    svg += "<text x=\"" + Coordinate(kLeft - 11) + "\" y=\"" + Coordinate(cell_y(k) + 3) + "\">" +
           std::to_string(k) + "</text>";
  }
  svg += "</g><g class=\"planets\" font-size=\"8.5\" text-anchor=\"middle\" fill=\"#f1f5f9\">";
  for (const GalaxyPlanet& planet : planets) {
    // A planet off the grid is left out, as it would land among the labels or beyond the picture.
    if (planet.X < 1 || planet.X > size || planet.Y < 1 || planet.Y > size) continue;
    const double x = cell_x(planet.X), y = cell_y(planet.Y);
    // The dot sits 4 above the cell's centre and the id's baseline 7 below it, both inside the 10
    // units to either edge.
    svg += "<circle cx=\"" + Coordinate(x) + "\" cy=\"" + Coordinate(y - 4) +
           "\" r=\"2.6\" fill=\"#fcd34d\"/><text class=\"planet-id\" x=\"" + Coordinate(x) +
           "\" y=\"" + Coordinate(y + 7) + "\">" + HtmlEscaped(planet.Id) + "</text>";
  }
  return svg + "</g></svg>";
}
