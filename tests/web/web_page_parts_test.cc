// The web page's parts on their own: escaping, the history's lines, the
// pictures and the page drawn from plain facts.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "web/history_codec.h"
#include "web/html_text.h"
#include "web/svg_charts.h"
#include "web/web_page.h"

namespace {

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  // The search resumes one character past each hit, so overlapping occurrences count separately;
  // text without the piece gives 0.
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(HtmlText, EscapesMarkupCharactersAndShowsPcCharactersAsUnicode) {
  EXPECT_EQ(HtmlEscaped("<a href=\"x\">Tom & Jerry's</a>"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;");
  EXPECT_EQ(HtmlEscaped("&amp;"), "&amp;amp;");  // never taken as a reference already made
  // The game's text is in the PC character set: byte 0x82 is é, two bytes in UTF-8, and the
  // control code 0x01 is the smiling face, three bytes. The angle brackets around it must still
  // come out escaped.
  EXPECT_EQ(HtmlOfGameText("Caf\x82 <\x01>"), "Caf\xC3\xA9 &lt;\xE2\x98\xBA&gt;");
}

TEST(HistoryCodec, LinesRoundTripAndDamagedOnesAreSkipped) {
  const HistoryPoint day{12, 7, 3, 1450};
  EXPECT_EQ(EncodeHistoryLine(day), "12 7 3 1450\r\n");
  // Good lines stand before and after the damaged ones, so the test also shows that a bad line
  // costs only itself and decoding goes on.
  const std::string text = EncodeHistoryLine(day) +
                           "2 1 3\r\n"          // a field short
                           "2 1 3 4 5\r\n"      // one too many
                           "2  1 3 4\r\n"       // two blanks
                           "x 1 3 4\r\n"        // not a number
                           "0 1 3 4\r\n"        // no day 0
                           "2 0 3 4\r\n"        // no empire 0
                           "40000 1 3 4\r\n"    // beyond 16 bits
                           "\r\n"
                           "13 7 0 -5\n"        // LF alone ends a line too
                           "14 7 2 9";          // the last line without its end
  // Ships may be negative and planets 0; only the day and the empire must be at least 1.
  EXPECT_EQ(DecodeHistory(text),
            (std::vector<HistoryPoint>{day, {13, 7, 0, -5}, {14, 7, 2, 9}}));
  EXPECT_TRUE(DecodeHistory("").empty());
}

TEST(SvgCharts, ALinePerEmpireWithAPointPerDay) {
  LineChart chart{"t", "planets", {}};
  for (int e = 1; e <= 14; ++e) {
    ChartLine line{e, "E" + std::to_string(e), {}};
    // Empire e gets 1 + e % 3 points: empire 3 has day 2 alone, empire 5 has days 2, 3 and 4.
    // Lines of unequal length show that each keeps its own points.
    for (int day = 2; day <= 2 + e % 3; ++day) line.Points.emplace_back(day, e);
    chart.Lines.push_back(line);
  }
  const std::string svg = LineChartSvg(chart);
  static const std::regex polyline("<polyline class=\"race-line\" data-empire=\"(\\d+)\" points=\"([^\"]*)\"");
  int lines = 0;
  for (std::sregex_iterator it(svg.begin(), svg.end(), polyline), end; it != end; ++it) {
    ++lines;
    const int e = std::stoi((*it)[1]);
    // Matches come in document order, so this holds only if the lines are drawn in the chart's
    // order, with none left out.
    EXPECT_EQ(e, lines);
    const std::string points = (*it)[2];
    // Each point is written as an x,y pair with one comma, so counting commas counts points.
    EXPECT_EQ(std::count(points.begin(), points.end(), ','), 1 + e % 3) << e;
  }
  EXPECT_EQ(lines, 14);
  EXPECT_EQ(Count(svg, "stroke-dasharray="), 2u);  // lines 13 and 14, beyond the palette
  // Style indexes start at 0, so 12 is the thirteenth line: it takes the first line's colour
  // again, and only the dashes tell the two apart.
  EXPECT_EQ(std::string(LineStyleFor(12).Colour), LineStyleFor(0).Colour);
  EXPECT_NE(std::string(LineStyleFor(12).Dashes), LineStyleFor(0).Dashes);
  EXPECT_NE(svg.find("viewBox="), std::string::npos);
  EXPECT_EQ(svg.find("NaN"), std::string::npos);

  // One day only, and no points at all: drawn, not divided by zero.
  for (const LineChart& small : {LineChart{"t", "ships", {{1, "A", {{5, 0}}}}}, LineChart{"t", "ships", {{1, "A", {}}}}}) {
    // The first chart has a single day and a highest value of 0, so neither axis has any extent to
    // scale by; the second has no points to take a range from.
    const std::string one = LineChartSvg(small);
    EXPECT_EQ(one.find("nan"), std::string::npos) << one;
    EXPECT_EQ(one.find("inf"), std::string::npos) << one;
    // An empire without points still gets its line element.
    EXPECT_EQ(Count(one, "class=\"race-line\""), 1u);
  }
}

TEST(SvgCharts, TheGalaxyLabelsEachPlanetOnTheMapInItsCell) {
  // Coordinates run from 1 to the map size, here 3: AC's 9 is past the edge and AD's 0 before it.
  const std::string svg = GalaxySvg({{"AA", 1, 1}, {"AB", 3, 2}, {"AC", 9, 1}, {"AD", 0, 2}}, 3);
  EXPECT_EQ(Count(svg, "class=\"planet-id\""), 2u);  // AC and AD lie off the map
  // A cell is 20 units wide and high, with the label at x = 16 + 20 * X and y = 15 + 20 * Y: AB at
  // 3, 2 lands on 76, 55.
  EXPECT_NE(svg.find("<text class=\"planet-id\" x=\"36\" y=\"35\">AA</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text class=\"planet-id\" x=\"76\" y=\"55\">AB</text>"), std::string::npos) << svg;
}

TEST(WebPage, TellsWhoWonAndSaysSoWhenNobodyPlays) {
  WebPageFacts facts;
  facts.GameName = "A&B";
  facts.Day = 9;
  facts.Date = "01/02/2027";
  facts.MapSize = 3;
  std::string page = WebPageHtml(facts);
  EXPECT_NE(page.find("<h1>A&amp;B</h1>"), std::string::npos);
  EXPECT_NE(page.find("No winner yet"), std::string::npos);
  EXPECT_NE(page.find("No one is playing yet"), std::string::npos);
  EXPECT_EQ(page.find("<table"), std::string::npos);
  EXPECT_EQ(page.find("<svg class=\"chart\""), std::string::npos);

  // The same facts are filled in further, so the differences in the second page come from the
  // player, the winner and the standings alone.
  facts.Players = 1;
  facts.Winner = "<Won>";
  facts.Standings = {{'P', "Productivity", {{'$', 1, 9, 400, 30, "<Won>"}}}};
  page = WebPageHtml(facts);
  EXPECT_NE(page.find("<span class=\"winner\">Winner: &lt;Won&gt;</span>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"players\">1 player</span>"), std::string::npos);
  // The row's second value, 1, is printed in the last column, after the name; the others keep
  // their order.
  EXPECT_NE(page.find("<tr class=\"winner\"><td class=\"mark\">$</td><td>9</td><td>400</td><td>30</td>"
                      "<td class=\"name\">&lt;Won&gt;</td><td>1</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("$ The empire has won the game."), std::string::npos);
  // The name appears both as the winner and in the table, so a single place that forgets to escape
  // it fails here.
  EXPECT_EQ(page.find("<Won>"), std::string::npos);
}

}  // namespace
