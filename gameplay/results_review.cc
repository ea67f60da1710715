#include "gameplay/results_review.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "model/data_base.h"
#include "model_door/game_directory.h"
#include "model/planet_id.h"
#include "model_door/planet_prompts.h"
#include "model/results_file.h"

namespace {

std::string Ships(int count) { return CountText(count, "ship"); }

// A long planet or empire name would run a result line past the screen.
void PrintResultLine(const std::string& text) {
  for (const std::string& line : WrapAtWords(text)) PrintLine(line);
}

// The planet a result names; none for an id that names no planet of the game.
PlanetRecord* ResultPlanet(const ResultRecord& result) {
  // The length is checked first so that PlanetIndex gets only two-character ids; its result is
  // range-checked before it indexes Planets.
  if (result.Planet.size() != 2) return nullptr;
  const int index = PlanetIndex(result.Planet);
  return index >= 1 && index <= PlanetCount() ? &Planets[index] : nullptr;
}

struct Labels {
  std::string planet;
  std::string owner;
};

Labels LabelsOf(const ResultRecord& result, const PlanetRecord* planet) {
  const int defender = std::abs(result.Defender);
  // Tested before the planet is looked at: a result against nobody reads "Un Owned" and
  // "Renegades" even if the planet has a name by now.
  if (defender == 0) return {"Un Owned", "Renegades"};
  std::string name = planet == nullptr ? "" : planet->Unnamed ? "<unnamed>" : planet->Name;
  return {name, EmpireName(defender)};
}

void ShowResult(const ResultRecord& result, PlanetRecord* planet) {
  const Labels labels = LabelsOf(result, planet);
  const std::string where = labels.planet + "(" + result.Planet + ")";
  const bool attacking = result.Attacker == CurrentEmpire;
  const std::string attacker = EmpireName(std::abs(result.Attacker));
  if (result.Outcome == kReinforced) {
    PrintResultLine(" Your " + Ships(result.ArrivingShips) + " reinforced " + where +
              " Now: " + Ships(result.ShipsAfter));
  } else if (attacking) {
    PrintResultLine(" Your " + Ships(result.ArrivingShips) + " arrived at " + where + " It had " +
              Ships(result.DefendingShips) + " of ");
    if (result.Outcome == kAttackerWon) {
      PrintResultLine(" " + labels.owner + "...  You Won, and landed " + Ships(result.ShipsAfter) + ".");
    } else {
      PrintResultLine(" " + labels.owner + "...  You lost, and they still have " +
                Ships(result.ShipsAfter) + " .");
    }
  } else {
    PrintResultLine(" " + Ships(result.ArrivingShips) + " of " + attacker + " arrived at ");
    if (result.Outcome == kAttackerWon) {
      PrintResultLine(" " + where + " You were defeated, and " + Ships(result.ShipsAfter) + " landed.");
    } else {
      PrintResultLine(" " + where + " You were victorious, and  still have " + Ships(result.ShipsAfter) +
                " .");
    }
  }
}

// A planet taken from nobody that has never been named gets its name now,
// while it is still the player's: another player may have taken it back the
// same night, or since the review began.
void NameConqueredPlanet(const ResultRecord& result, PlanetRecord* planet) {
  if (result.Outcome != kAttackerWon || result.Attacker != CurrentEmpire) return;
  if (result.Defender != 0 || planet == nullptr) return;
  RefreshGame();
  if (planet->Owner != CurrentEmpire || !planet->Unnamed) return;
  std::string name = planet->Name;
  AskName("Planet", name);
  ChangeGame([planet, &name] {
    if (planet->Owner != CurrentEmpire || !planet->Unnamed) return false;
    planet->Name = name;
    planet->Unnamed = false;
    return SavePlanets();
  });
}

// Shows the player's results; false when there were none.
bool ShowResults() {
  const std::vector<ResultRecord> results = LoadAllResults();
  std::optional<int16_t> header_day;  // none until a result was shown
  for (const ResultRecord& result : results) {
    if (!ResultVisibleTo(result, CurrentEmpire)) continue;
    if (!header_day) {
      PrintLine("");
      PrintLine("Results, Today's Date: " + std::to_string(GameDay));
    }
    // An empty header_day differs from every day, so the first result shown always gets a heading;
    // days 4, 4 and 5 give two headings.
    if (header_day != result.Day) {
      PrintLine("-------- Day " + std::to_string(result.Day) + " --------");
      header_day = result.Day;
    }
    PlanetRecord* planet = ResultPlanet(result);
    ShowResult(result, planet);
    NameConqueredPlanet(result, planet);
  }
  return header_day.has_value();
}

}  // namespace

void ReviewResults() {
  if (!ShowResults()) {
    PrintError("sorry, nothing happened since the last time you deleted results");
    return;
  }
  if (!PromptYesNo("Delete Results?", false, DefaultsShown)) return;
  ChangeGame([] {
    DeleteSeenResults(CurrentEmpire);
    return true;
  });
}
