/*
 * Turns the events kept for the current empire into a few sentences and prints them under one
 * heading. Each kind of event is first condensed by Summarise into its planets, a count and a day,
 * and ReportLines then makes at most one sentence from each summary. The sentences follow a fixed
 * order of kinds, not the order in which the events happened.
 */
#include "gameplay/away_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "door/terminal_output.h"
#include "door/text_format.h"
#include "model/data_base.h"
#include "model/events_file.h"
#include "model/game_parameters.h"

namespace {

std::string Text(int n) { return std::to_string(n); }

struct KindSummary {
  std::vector<std::string> planets;
  int count = 0;  // summed, or the largest
  int day = 0;    // the latest
};

KindSummary Summarise(const std::vector<EmpireEvent>& events, uint8_t kind) {
  KindSummary summary;
  for (const EmpireEvent& event : events) {
    if (event.Kind != kind) continue;
    if (!event.Planet.empty()) summary.planets.push_back(event.Planet);
    // Ships lost to the plague add up, while other kinds keep their largest count: counts of 3 and
    // 5 give 8 for kPlagueTook, but 5 for kAbsenceLost.
    summary.count =
        kind == kPlagueTook ? summary.count + event.Count : std::max<int>(summary.count, event.Count);
    summary.day = std::max<int>(summary.day, event.Day);
  }
  std::sort(summary.planets.begin(), summary.planets.end());
  return summary;
}

std::string PlanetList(const std::vector<std::string>& planets) {
  std::string list;
  // The separator goes before each planet but the first, so one planet stands alone and two read
  // "aa, bb".
  for (const std::string& id : planets) list += (list.empty() ? "" : ", ") + id;
  return list;
}

std::vector<std::string> ReportLines(const std::vector<EmpireEvent>& events) {
  std::vector<std::string> lines;
  const KindSummary broke = Summarise(events, kPlagueBroke);
  if (!broke.planets.empty()) lines.push_back("The plague broke out on " + PlanetList(broke.planets) + ".");
  const KindSummary left = Summarise(events, kPlagueLeft);
  if (!left.planets.empty()) lines.push_back("The plague left " + PlanetList(left.planets) + ".");
  const KindSummary absence = Summarise(events, kAbsencePlague);
  // This sentence names no planets, so the day tells whether there was such an event; it stays 0
  // when none matched.
  if (absence.day > 0) {
    lines.push_back("You had not called for more than " + Text(Parameters.DaysToPlague) +
                    " game days, so on day " + Text(absence.day) + " all your planets caught the plague.");
  }
  const KindSummary took = Summarise(events, kPlagueTook);
  if (took.count > 0) {
    lines.push_back("The plague took " + CountText(took.count, "ship") + " on " + PlanetList(took.planets) +
                    ".");
  }
  const KindSummary lost = Summarise(events, kAbsenceLost);
  if (!lost.planets.empty()) {
    lines.push_back("Away " + Text(lost.count) + " game days, you lost " + PlanetList(lost.planets) +
                    ": planets are lost after more than " + Text(Parameters.DaysToDelete) + " days away.");
  }
  const KindSummary last = Summarise(events, kLastPlanetLost);
  if (last.day > 0) lines.push_back("Your last planet was lost on game day " + Text(last.day) + ".");
  return lines;
}

}  // namespace

void ReportWhileAway() {
  const std::vector<std::string> lines = ReportLines(EventsToTell(LoadEvents(), CurrentEmpire));
  // Leaves before the heading is printed, so a player with nothing to be told sees no empty
  // section.
  if (lines.empty()) return;
  PrintLine("");
  PrintLine(" While you were away:");
  for (const std::string& text : lines) {
    // A sentence starts two blanks in and its continuation lines four, which keeps a long planet
    // list apart from the next sentence.
    for (const std::string& line : WrapAtWords("  " + text, kScreenLineWidth, "    ")) PrintLine(line);
  }
}
