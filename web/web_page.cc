/*
 * Turns a filled WebPageFacts into the text of the whole page, reading neither files nor the
 * game's data itself. WebPageHtml joins the head, the style sheet and the sections in their order,
 * and each section function returns a closed piece of HTML. The race and the standings put a
 * sentence in place of their pictures or tables when there is nothing to show. Charts and legend
 * are tied together only by a line's index, which picks the style in both.
 */
#include "web/web_page.h"

#include <algorithm>

#include "web/html_text.h"

namespace {

// Phone and desktop alike: one column that the pictures and tables fill,
// side by side where the width allows.
constexpr const char* kStyle = R"(
body{margin:0;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;background:#f3f4f6;color:#1b1f24}
header,main,footer{max-width:1120px;margin:0 auto;padding:0 14px}
header{padding-top:14px}
h1{font-size:1.6rem;margin:.2em 0;overflow-wrap:anywhere}
h2{font-size:1.2rem;margin:.2em 0 .6em}
.facts{margin:.2em 0 .4em;color:#374151}
.facts span{display:inline-block;margin-right:1.2em}
section{background:#fff;border-radius:8px;padding:12px 14px;margin:14px 0;box-shadow:0 1px 2px rgba(0,0,0,.08)}
figure{margin:0}
figcaption{font-weight:600;margin-bottom:4px}
svg{display:block;max-width:100%;height:auto}
.race{display:grid;grid-template-columns:repeat(auto-fit,minmax(min(100%,440px),1fr));gap:14px}
.legend{list-style:none;padding:0;margin:12px 0 0;display:flex;flex-wrap:wrap;gap:4px 18px}
.legend li{display:flex;align-items:center;gap:6px;min-width:0;overflow-wrap:anywhere}
.legend svg{flex:none}
.tables{display:grid;grid-template-columns:repeat(auto-fit,minmax(min(100%,460px),1fr));gap:16px}
table{border-collapse:collapse;width:100%;font-size:.9rem}
caption{text-align:left;font-weight:600;padding:4px 0}
th,td{padding:3px 6px;border-bottom:1px solid #e5e7eb;text-align:right;font-variant-numeric:tabular-nums}
th.name,td.name{text-align:left;overflow-wrap:anywhere}
td.mark{text-align:center}
tr.dead td{color:#9b1c1c}
tr.winner td{color:#0e7490;font-weight:600}
.notes{font-size:.85rem;color:#4b5563}
footer{color:#6b7280;font-size:.85rem;padding-bottom:24px}
@media (max-width:600px){.chart .axes{font-size:15px}}
)";

// The two names are in the PC character set and go through HtmlOfGameText; the date is taken as
// UTF-8 and only escaped. An empty Winner selects the text for a game still open.
std::string Header(const WebPageFacts& facts) {
  const std::string winner =
      facts.Winner.empty() ? "No winner yet" : "Winner: " + HtmlOfGameText(facts.Winner);
  return "<header><h1>" + HtmlOfGameText(facts.GameName) +
         "</h1><p class=\"facts\"><span class=\"day\">Game day " + std::to_string(facts.Day) +
         "</span><span class=\"date\">" + HtmlEscaped(facts.Date) + "</span><span class=\"players\">" +
         std::to_string(facts.Players) + (facts.Players == 1 ? " player" : " players") +
         "</span><span class=\"winner\">" + winner + "</span></p></header>";
}

// A legend sample in the style the charts give to the same index. At 28 units wide it shows even
// the longest dash pattern, 9 + 3 + 2 + 3 = 17, in full. It is hidden from screen readers, as the
// empire's name follows it.
std::string Swatch(int index) {
  const LineStyle style = LineStyleFor(index);
  std::string line = "<line x1=\"0\" y1=\"5\" x2=\"28\" y2=\"5\" stroke=\"" +
                     std::string(style.Colour) + "\" stroke-width=\"3\"";
  if (*style.Dashes) line += std::string(" stroke-dasharray=\"") + style.Dashes + "\"";
  return "<svg viewBox=\"0 0 28 10\" width=\"28\" height=\"10\" aria-hidden=\"true\">" + line +
         "/></svg>";
}

std::string RaceSection(const WebPageFacts& facts) {
  std::string html = "<section id=\"race\"><h2>The race</h2>";
  // Testing one chart is enough because both hold the same lines; without lines they would be bare
  // axes.
  if (facts.PlanetsRace.Lines.empty()) {
    return html + "<p>No game day with players in it has been played yet.</p></section>";
  }
  html += "<div class=\"race\"><figure><figcaption>Planets owned</figcaption>" +
          LineChartSvg(facts.PlanetsRace) + "</figure><figure><figcaption>Ships</figcaption>" +
          LineChartSvg(facts.ShipsRace) + "</figure></div><ul class=\"legend\">";
  // One legend serves both charts, so place k must be the same empire in PlanetsRace and
  // ShipsRace. Sorting or filtering one of them alone would give its lines the wrong names.
  for (size_t k = 0; k < facts.PlanetsRace.Lines.size(); ++k) {
    html += "<li>" + Swatch(static_cast<int>(k)) + HtmlOfGameText(facts.PlanetsRace.Lines[k].Name) +
            "</li>";
  }
  return html + "</ul></section>";
}

// A map of 10 cells may grow to 90 + 440 = 530 pixels, and from 16 cells on the limit of 760
// holds. The limit is set on the figure because the picture inside takes the full width it is
// given.
std::string GalaxySection(const WebPageFacts& facts) {
  // About as large as the text map on a screen, whatever the map's size.
  const int widest = std::min(760, 90 + 44 * facts.MapSize);
  return "<section id=\"galaxy\"><h2>The galaxy</h2><figure class=\"galaxy\" style=\"max-width:" +
         std::to_string(widest) + "px\">" +
         GalaxySvg(facts.Galaxy, facts.MapSize) + "</figure></section>";
}

// The cells must keep the order of the headings that StandingsSection writes: mark, planets,
// ships, production, name, ID. The marker decides both the row's class, which the style sheet
// colours, and the sign in the first cell.
std::string StandingsRow(const StandingsPlace& place) {
  const char* row_class = place.Marker == '*' ? " class=\"dead\"" : place.Marker == '$' ? " class=\"winner\"" : "";
  const std::string mark = place.Marker == ' ' ? "" : std::string(1, place.Marker);
  return std::string("<tr") + row_class + "><td class=\"mark\">" + HtmlEscaped(mark) + "</td><td>" +
         std::to_string(place.Planets) + "</td><td>" + std::to_string(place.Ships) + "</td><td>" +
         std::to_string(place.Production) + "</td><td class=\"name\">" + HtmlOfGameText(place.Name) +
         "</td><td>" + std::to_string(place.Empire) + "</td></tr>";
}

std::string StandingsSection(const WebPageFacts& facts) {
  std::string html = "<section id=\"standings\"><h2>Standings</h2>";
  // The number of players decides here, not whether tables are present, and it does so before the
  // wrapping div is opened.
  if (facts.Players == 0) return html + "<p>No one is playing yet, so there are no standings.</p></section>";
  // Gathered over all tables while their rows are written, so a note below appears only for a sign
  // that is in use, and once however many tables repeat it.
  bool any_dead = false, any_winner = false;
  html += "<div class=\"tables\">";
  for (const StandingsTable& table : facts.Standings) {
    // The order letter becomes part of the element's id, so two tables in one page must not share
    // a letter.
    html += "<table class=\"standings\" id=\"standings-" + std::string(1, table.Order) +
            "\"><caption>In order of " + HtmlEscaped(table.OrderName) +
            "</caption><thead><tr><th></th><th><abbr title=\"Planets owned\">Planets</abbr></th>"
            "<th><abbr title=\"Ships at day start\">Ships</abbr></th>"
            "<th><abbr title=\"Daily production\">Prod.</abbr></th><th class=\"name\">Empire</th>"
            "<th>ID</th></tr></thead><tbody>";
    for (const StandingsPlace& place : table.Places) {
      any_dead = any_dead || place.Marker == '*';
      any_winner = any_winner || place.Marker == '$';
      html += StandingsRow(place);
    }
    html += "</tbody></table>";
  }
  html += "</div>";
  if (any_dead) html += "<p class=\"notes\">* The empire has no planets and no ships in flight: it is dead.</p>";
  if (any_winner) html += "<p class=\"notes\">$ The empire has won the game.</p>";
  return html + "</section>";
}

}  // namespace

// The charset has to be UTF-8, since that is what the escaped game texts are. The policy leaves
// room for inline styles, which the style element and the galaxy's max-width need, and for data:
// images; a script, web font or linked file added later would be blocked until the policy allows
// it. The empty data: icon keeps browsers from asking the server for one.
std::string WebPageHtml(const WebPageFacts& facts) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         // Nothing may be fetched, not even by mistake: a browser refuses it.
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src 'unsafe-inline'; img-src data:\">\n"
         "<link rel=\"icon\" href=\"data:,\">\n<title>" +
         HtmlOfGameText(facts.GameName) + ": Korvane, game day " + std::to_string(facts.Day) +
         "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n" + Header(facts) + "\n<main>\n" +
         RaceSection(facts) + "\n" + GalaxySection(facts) + "\n" + StandingsSection(facts) +
         "\n</main>\n<footer>Korvane, as of game day " + std::to_string(facts.Day) +
         ".</footer>\n</body>\n</html>\n";
}
