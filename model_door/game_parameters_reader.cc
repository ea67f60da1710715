// ReadGameParameters: the game section's numbers, each looked up and checked
// before the next, since later defaults and ranges depend on earlier values.
#include <array>
#include <cstdint>
#include <cstdio>

#include "model/game_parameters.h"
#include "model_door/game_section.h"
#include "model_door/parameter_file.h"
#include "platform/console.h"
#include "platform/program_exit.h"

namespace {

using P = GameParameters;

// One row of the table that drives ReadGameParameters: the loop works out the default, looks the
// key up, runs the check and stores the number, so a new numeric parameter needs a row here and no
// code of its own.
struct NumericEntry {
  const char* key;
  // A pointer to member, so that the row names its field once for storing, for GameParameterNamed
  // and for the map's extra line in RejectParameter.
  int16_t P::*field;
  // From the values read before; may exceed 16 bits and is then held at 32767.
  int32_t (*default_value)(const P&);
  // Called before the value is stored: this row's own field still holds its earlier content, so a
  // check must take the new number from the value argument and use the parameters only for rows
  // already read.
  bool (*valid)(const P&, int32_t value);
  const char* proposal;  // followed by the value read
  std::array<const char*, 3> complaint;  // the lines after it; nullptr ends them
};

// "  your dimensions could hold at most ..." shows the map's cells in the
// 17-column floating-point form: sign or blank, d.dddddddddd, E, sign, two digits.
std::string ScientificText(double value) {
  // A side of 5 gives 25 cells and the text " 2.5000000000E+01", 17 characters with the leading
  // blank.
  char text[32];
  std::snprintf(text, sizeof text, "%.10E", value);
  return (value < 0 ? "" : " ") + std::string(text);
}

// Computed in 32 bits: the largest 16-bit side, 32767, squares to 1073676289, which still fits.
int32_t Cells(int32_t side) { return side * side; }

// The order of the rows is part of the rules. Empires and PlanForWin are measured against Planets,
// MapSize takes its default from Empires and must hold Planets, and MaxPlague, MaxCure and
// DaysToDelete take their defaults from MinPlague, MinCure and DaysToPlague. Defaults pass through
// the same checks: with 10 planets, the default of 20 empires is refused.
const NumericEntry kNumericEntries[] = {
    {.key = "Planets",
     .field = &P::NumPlan,
     .default_value = [](const P&) -> int32_t { return 50; },
     .valid = [](const P&, int32_t v) { return v >= 2 && v <= kMaxPlanets; },
     .proposal = "proposed Planets in game: ",
     .complaint = {"Error, must be at least 2 planets, and less than 200 planets."}},
    {.key = "Empires",
     .field = &P::NumEmp,
     .default_value = [](const P&) -> int32_t { return 20; },
     .valid = [](const P& p, int32_t v) { return v >= 2 && v <= kMaxEmpires && v <= p.NumPlan; },
     .proposal = "proposed Empires in game: ",
     .complaint = {"Error, must be at least 2 empires, less than 100 empires,",
                   "  and at least 1 planet per empire to start with."}},
    // A side below 1 leaves no cell to place a planet on, whatever its square.
    {.key = "MapSize",
     .field = &P::MapSize,
     .default_value = [](const P& p) -> int32_t { return p.NumEmp; },
     .valid = [](const P& p, int32_t v) { return v >= 1 && Cells(v) >= p.NumPlan; },
     .proposal = "proposed Map Dimensions: ",
     .complaint = {"Error, map must be big enough to contain planets..."}},
    {.key = "MinPerDay",
     .field = &P::MinPerDay,
     .default_value = [](const P&) -> int32_t { return 30; },
     .valid = [](const P&, int32_t v) { return v >= 5; },
     .proposal = "proposed Daily Time Limit: ",
     .complaint = {"Error, time limit really should be more than 5 min!"}},
    {.key = "DefenseWinPct",
     .field = &P::DefenseWinPct,
     .default_value = [](const P&) -> int32_t { return 50; },
     .valid = [](const P&, int32_t v) { return v >= 5 && v <= 95; },
     .proposal = "proposed Defense win percent: ",
     .complaint = {"Error, defense percentage not between 5% and 95%!"}},
    {.key = "DistanceMul",
     .field = &P::DistanceMul,
     .default_value = [](const P&) -> int32_t { return 7; },
     .valid = [](const P&, int32_t v) { return v >= 1; },
     .proposal = "proposed Distance per day: ",
     .complaint = {"Error, distance multiplier should be at least 1!"}},
    {.key = "PlanForWin",
     .field = &P::PlanForWin,
     .default_value = [](const P& p) -> int32_t { return p.NumPlan; },
     .valid = [](const P& p, int32_t v) { return v >= 2 && v <= p.NumPlan && v >= p.NumPlan / 2; },
     .proposal = "proposed Planets to win game: ",
     .complaint = {"Error, you should have to take at least half the planets to win,",
                   "   and not more than *all* the planets, that's impossible!"}},
    {.key = "MinPlague",
     .field = &P::MinPlague,
     .default_value = [](const P&) -> int32_t { return 200; },
     .valid = [](const P&, int32_t v) { return v >= 50; },
     .proposal = "proposed Plague Minimum infection value: ",
     .complaint = {"Error, this value should be over 50"}},
    {.key = "MaxPlague",
     .field = &P::MaxPlague,
     .default_value = [](const P& p) -> int32_t { return 5 * p.MinPlague; },
     .valid = [](const P& p, int32_t v) { return v >= p.MinPlague; },
     .proposal = "proposed Plague Maximum infection value: ",
     .complaint = {"Error, this value should be greater than the minimum value."}},
    {.key = "PlagueDamage",
     .field = &P::PlagueDamage,
     .default_value = [](const P&) -> int32_t { return 30; },
     .valid = [](const P&, int32_t v) { return v >= -50 && v <= 100; },
     .proposal = "proposed Plague Damage value: ",
     .complaint = {"Error, this value should be between -50 and 100."}},
    {.key = "MinCure",
     .field = &P::MinCure,
     .default_value = [](const P&) -> int32_t { return 100; },
     .valid = [](const P&, int32_t v) { return v >= 0; },
     .proposal = "proposed Plague Minimum cure value: ",
     .complaint = {"Error, this value should be non negative."}},
    {.key = "MaxCure",
     .field = &P::MaxCure,
     .default_value = [](const P& p) -> int32_t { return 2 * p.MinCure; },
     .valid = [](const P& p, int32_t v) { return v >= p.MinCure; },
     .proposal = "proposed Plague Maximum cure value: ",
     .complaint = {"Error, this value should be greater than the minimum."}},
    {.key = "DaysToPlague",
     .field = &P::DaysToPlague,
     .default_value = [](const P&) -> int32_t { return 10; },
     .valid = [](const P&, int32_t v) { return v >= 5; },
     .proposal = "proposed inactivity Plague infection value: ",
     .complaint = {"Error, you should give a player at least 5 days of inactivity!"}},
    {.key = "DaysToDelete",
     .field = &P::DaysToDelete,
     .default_value = [](const P& p) -> int32_t { return p.DaysToPlague + 5; },
     .valid = [](const P&, int32_t v) { return v >= 5; },
     .proposal = "proposed inactivity Deletion value: ",
     .complaint = {"Error, you should give a player at least 5 days of inactivity!"}},
};

// Shows the refused number, which has not been stored, and ends the program, so the caller needs
// no path for going on.
[[noreturn]] void RejectParameter(const NumericEntry& entry, int16_t value) {
  ConsoleWriteLine(entry.proposal + std::to_string(value));
  for (const char* line : entry.complaint) {
    // Rows with fewer than three lines leave the rest of the array null.
    if (line) ConsoleWriteLine(line);
  }
  if (entry.field == &P::MapSize) {
    ConsoleWriteLine("  your dimensions could hold at most " + ScientificText(Cells(value)) +
                     " planets.");
  }
  ExitProgram(kInvalidGameParameterExitCode);
}

}  // namespace

// Searches the same table, so only its numeric keys are found, in their exact spelling; SnoopInit
// and the two texts give null. The pointer leads into Parameters itself and therefore shows later
// changes to the value.
const int16_t* GameParameterNamed(std::string_view key) {
  for (const NumericEntry& entry : kNumericEntries) {
    if (key == entry.key) return &(Parameters.*entry.field);
  }
  return nullptr;
}

// Runs through the table once between loading and discarding the section; a bad value ends the
// program on the spot, leaving the rows after it unread.
void ReadGameParameters() {
  LoadGameSection("KORVA");
  for (const NumericEntry& entry : kNumericEntries) {
    int32_t fallback = entry.default_value(Parameters);
    // With MinPlague at 10000 the MaxPlague default is 50000; a plain cast would make that -15536
    // and fail the check, whereas 32767 passes.
    if (fallback > INT16_MAX) fallback = INT16_MAX;
    int16_t value = NumericParameter(entry.key, static_cast<int16_t>(fallback));
    if (!entry.valid(Parameters, value)) RejectParameter(entry, value);
    // Stored before the next row is tried: MinPlague 300 makes the MaxPlague default 1500.
    Parameters.*entry.field = value;
  }
  Parameters.SnoopInit = NumericParameter("SnoopInit", 1) != 0;
  // A blank RankOverride leaves game_directory.cc with just the bulletin named in the settings.
  Parameters.RankOverride = StringParameter("RankOverride", " ");
  Parameters.SysMsgFile = StringParameter("SysMsgFile", " ");
  DiscardGameSection();
}
