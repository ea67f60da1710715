/*
 * Ties each main-menu letter to the routine that carries it out. One table, kMainMenu, feeds both
 * entry points: InstallMainMenuLetters takes the letters from it, and RunMainMenu hands it to the
 * menu runner with Player as the shared context. Rows wrapped in RunAndStay return to the prompt
 * after their command, while Quit decides for itself whether the menu ends.
 */
#include "gameplay/main_menu.h"

#include "door/hooks.h"
#include "door/menu.h"
#include "gameplay/fleet_list.h"
#include "gameplay/help_text.h"
#include "gameplay/launch.h"
#include "gameplay/menu_commands.h"
#include "gameplay/planet_lists.h"
#include "gameplay/player_session.h"
#include "gameplay/results_review.h"
#include "gameplay/summary.h"
#include "gameplay/view_around.h"
#include "messages/mail_processing.h"
#include "messages/message_editor.h"

namespace {

using MainCommand = MenuCommand<PlayerSession>;

// ShowSummary needs an argument, so this wrapper gives the S row a plain function; false selects
// the form with the player's own lines.
void ShowOwnSummary() { ShowSummary(false); }

// Results come before messages. ReviewResults may return early when there is nothing to show, and
// the messages still follow.
void ReviewResultsAndMessages() {
  ReviewResults();
  ReviewMessages();
}

// The answer travels through Session.QuitRequested, not a return value: unless ConfirmQuit leaves
// that flag set, the menu goes on.
MenuNext Quit(PlayerSession&) {
  ConfirmQuit();
  return Session.QuitRequested ? MenuNext::Leave : MenuNext::Stay;
}

// Rows with neither Letter nor Run are headings.
const MainCommand kMainMenu[] = {
    {.Line = "  < Korvane Main Menu >"},
    {.Line = "    Your Choices:"},
    {.Letter = 'R',
     .Run = RunAndStay(ReviewResultsAndMessages),
     .Line = "R - <R>eview Messages and Results"},
    {.Letter = 'P', .Run = RunAndStay(ListPlanets), .Line = "P - List Your <P>lanets"},
    {.Letter = 'S', .Run = RunAndStay(ShowOwnSummary), .Line = "S - <S>ummary of where you stand"},
    {.Letter = 'B', .Run = RunAndStay(BriefListPlanets), .Line = "B - <B>rief List of Planets"},
    {.Letter = 'O', .Run = RunAndStay(StandingsMenu), .Line = "O - <O>ther Player standings"},
    {.Letter = 'T', .Run = RunAndStay(EstimateTravel), .Line = "T - Travel <T>ime Estimation"},
    {.Letter = 'C', .Run = RunAndStay(MessageEditor), .Line = "C - <C>ommunicate with other Players"},
    {.Letter = 'L', .Run = RunAndStay(LaunchShips), .Line = "L - <L>aunch Ships"},
    {.Letter = 'V', .Run = RunAndStay(ViewAroundPlanet), .Line = "V - <V>iew Around a Planet"},
    {.Letter = 'F', .Run = RunAndStay(ListFleets), .Line = "F - Whats in <F>light"},
    {.Letter = 'M', .Run = RunAndStay(ShowMapToCaller), .Line = "M - Display <M>ap"},
    {.Letter = 'X', .Run = RunAndStay(&Hooks.ToggleExpert), .Line = "X - Toggle Menus (e<X>pert)"},
    {.Letter = 'H', .Run = RunAndStay(ShowHelp), .Line = "H - Display <H>elp File"},
    {.Letter = 'A', .Run = RunAndStay(&Hooks.ToggleAnsi), .Line = "A - Toggle <A>NSI setting"},
    {.Letter = 'Q', .Run = Quit, .Line = "Q - <Q>uit back to BBS system"},
    {.Letter = 'U', .Run = RunAndStay(&Hooks.UtilityMenu), .Line = "U - <U>tility Menu"},
};

}  // namespace

// The default H here must agree with the .Default in RunMainMenu.
void InstallMainMenuLetters() { InstallCommands(MenuLetters<PlayerSession>(kMainMenu), 'H'); }

void RunMainMenu() {
  const Menu<PlayerSession> menu = {
      .Prompt = "Main command", .Default = 'H', .Commands = kMainMenu};
  RunMenu(menu, Player);
}
