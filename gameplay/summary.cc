/*
 * Reports the state of the game and offers the standings table in a chosen order. ShowSummary
 * first takes a census of the empires in play, then prints dates, game size, deaths and winner,
 * with the player's own lines between them unless the preview form is asked for. Those lines read
 * the record and sorted places of CurrentEmpire, so the player form needs a signed-on empire.
 * StandingsMenu runs a small menu of its own, whose order letters each show one table and then end
 * it.
 */
#include "gameplay/summary.h"

#include <string>

#include "door/door_settings.h"
#include "door/menu.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "door/time_limit.h"
#include "gameplay/player_session.h"
#include "model/data_base.h"
#include "model_door/standings.h"

namespace {

// What one pass over the empires finds; winner is an empire number, with 0 for no winner yet.
struct GameCensus {
  int winner = 0;
  int deaths = 0;
};

// Empires not in play are skipped, so their flags count for nothing. Should two carry the Winner
// flag, say 2 and 5, the higher number, 5, is reported.
GameCensus CountWinnerAndDeaths() {
  GameCensus census;
  for (int e = 1; e <= EmpireCount(); ++e) {
    if (!EmpireInPlay(e)) continue;
    if (Empires[e].Winner) census.winner = e;
    if (Empires[e].Dead) ++census.deaths;
  }
  return census;
}

// The player's place in one of the sorted orders; 0 when he is not in it.
int PlaceBy(int16_t EmpireSortEntry::*word) {
  // The caller picks the order through a member pointer, and the 1-based index is the place: if
  // EmpireOrder[3].ByShips holds the player's number, he is third in ships.
  for (int i = 1; i <= EmpireCount(); ++i) {
    if (EmpireOrder[i].*word == CurrentEmpire) return i;
  }
  return 0;
}

std::string Text(int n) { return std::to_string(n); }

void ShowPlayerLines() {
  const EmpireRecord& empire = PlayerEmpire();
  PrintLine(" " + TrimTrailing(empire.PlayerName) + ", you are: \"" + TrimTrailing(empire.Name) +
            "\" (ID: " + Text(CurrentEmpire) + ")");
  PrintLine(" ");
  PrintLine("     Planets: " + NumberTextWidth(empire.PlanetsOwned, 6) +
            "     (Place : " + Text(PlaceBy(&EmpireSortEntry::ByPlanets)) +
            ", Needed to Win: " + Text(Parameters.PlanForWin) + ")");
  PrintLine("  Production: " + NumberTextWidth(empire.DailyProduction, 6) +
            "     (Place : " + Text(PlaceBy(&EmpireSortEntry::ByProduction)) + ")");
  PrintLine("       Ships: " + NumberTextWidth(empire.ShipsAvailable, 6) +
            "     (Place : " + Text(PlaceBy(&EmpireSortEntry::ByShips)) + ")");
}

// The preview form leaves out the remark about the player, because PlayerEmpire() has no signed-on
// empire to refer to there.
void ShowDeaths(int deaths, bool preview_form) {
  if (deaths == 0) {
    PrintLine("  Noone has died yet.");
    return;
  }
  PrintText("  " + Text(deaths) + " players have died so far...");
  // In the preview the next line, a blank, ends this one.
  if (!preview_form) PrintLine(PlayerEmpire().Dead ? "  Including you! " : "  But not you! ");
}

void ShowWinner(int winner) {
  if (winner == 0) {
    PrintLine("  Noone has won this game yet.");
    return;
  }
  PrintLine("  The Galaxy prostrates itself at the feet of its new ruler!");
  // In the preview CurrentEmpire is 0 and winner is at least 1 here, so an onlooker gets the
  // winner's name, not the congratulations.
  if (winner == CurrentEmpire) {
    PrintLine("      *** CONGRATULATIONS ***    " + TrimTrailing(PlayerEmpire().PlayerName));
  } else {
    PrintLine("  Winning Empire: " + TrimTrailing(Empires[winner].Name) +
              ", played by: " + TrimTrailing(Empires[winner].PlayerName));
  }
}

void ExplainOrders() {
  PrintLine("");
  PrintLine("Listing can be ordered in several ways, here are the possibilities:");
  PrintLine("<I>d order <O>wned planets <P>roductivity <S>hips at day start");
}

// A Run function receives only the menu's context, so the order letter is fixed as a template
// argument, giving each row its own function. Leave returns to the calling menu after one table.
template <char Order>
MenuNext ShowInOrder(int&) {
  TextWriter unused = CreateTextWriter("");
  ShowStandings(Order, false, unused);
  return MenuNext::Leave;
}

// The rows carry no Line text, and StandingsMenu marks the menu Unlisted; H, the default, explains
// the choices and stays at the prompt.
const MenuCommand<int> kStandingsOrders[] = {
    {.Letter = 'H', .Run = [](int&) { return RunAndStay(ExplainOrders); }},
    {.Letter = 'I', .Run = ShowInOrder<'I'>},
    {.Letter = 'O', .Run = ShowInOrder<'O'>},
    {.Letter = 'P', .Run = ShowInOrder<'P'>},
    {.Letter = 'S', .Run = ShowInOrder<'S'>},
};

}  // namespace

void ShowSummary(bool preview_form) {
  const GameCensus census = CountWinnerAndDeaths();
  PrintLine(" ");
  PrintLine(" Actual Date: " + DateText() + "   Game Date: " + Text(GameDay));
  PrintLine("        Time: " + TimeText() + "  " + "   Time Left: " + Text(MinutesLeftInCall()) +
            " Minutes to play.");
  PrintLine(" ");
  PrintLine("     Planets: " + Text(Parameters.NumPlan) + " Empires: " + Text(Parameters.NumEmp) +
            " Map Width: " + Text(Parameters.MapSize));
  if (!preview_form) ShowPlayerLines();
  PrintLine(" ");
  ShowDeaths(census.deaths, preview_form);
  PrintLine(" ");
  ShowWinner(census.winner);
}

void StandingsMenu() {
  bool anyone = false;
  for (int e = 1; e <= EmpireCount(); ++e) anyone = anyone || EmpireInPlay(e);
  if (!anyone) {
    PrintLine(" No one is playing yet, so there are no standings");
    return;
  }
  // These commands share no state, but the menu type needs a context, so a throwaway int stands
  // in.
  int unused = 0;
  const Menu<int> menu = {.Prompt = "Order list how",
                          .Default = 'H',
                          .Commands = kStandingsOrders,
                          .Listing = MenuListing::Unlisted};
  RunMenu(menu, unused);
}
