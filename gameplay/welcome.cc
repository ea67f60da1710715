/*
 * Receives a caller at log-in and takes a newcomer into the game. WelcomeCaller looks for an
 * empire carrying the caller's name; without one it runs the preview menu, where P leads on to
 * joining and Q sets Player.Leaving. Join asks for an empire name and RecordJoin claims a slot and
 * home planet in one change, setting CurrentEmpire and Player.HomePlanet. PlaceHomePlanet relies
 * on that number, so it must follow a successful join. NameHomePlanetLeftUnnamed covers a later
 * call by a player whose home still has no name.
 */
#include "gameplay/welcome.h"

#include <string>

#include "door/door_settings.h"
#include "door/menu.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "gameplay/help_text.h"
#include "gameplay/launch.h"
#include "gameplay/main_menu.h"
#include "gameplay/menu_commands.h"
#include "gameplay/player_session.h"
#include "gameplay/summary.h"
#include "gameplay/view_around.h"
#include "model/data_base.h"
#include "model_door/game_day.h"
#include "model_door/game_directory.h"
#include "model_door/game_model_setup.h"
#include "model_door/planet_prompts.h"
#include "platform/random.h"

namespace {

// Used both for the empire's record and for its home planet, so the two agree from the start.
// PlaceHomePlanet repeats the figures 10 and 100 as text, which must change with them.
constexpr int16_t kHomeProduction = 10;
constexpr int16_t kHomeShips = 100;

struct Preview {
  bool may_join = false;
};

using PreviewCommand = MenuCommand<Preview>;

template <void (*Command)()>
constexpr auto Stay = StayAfter<Preview, Command>;

// Joins nobody yet: it ends the preview with Leaving clear, and WelcomeCaller then goes on to the
// Join() that asks for the empire's name.
MenuNext Join(Preview& preview) {
  if (!preview.may_join) {
    PrintLine("Sorry. As I told you before, you can only look, not play.");
    PrintLine("  Please try again next game!");
    return MenuNext::Stay;
  }
  if (!PromptYesNo("Enter as new player", false, DefaultsHidden)) return MenuNext::Stay;
  Player.Leaving = false;
  return MenuNext::Leave;
}

// Leaving is what tells this exit apart from Join's, as both return MenuNext::Leave.
MenuNext QuitPreview(Preview&) {
  if (!PromptYesNo("Quit without playing", false, DefaultsHidden)) return MenuNext::Stay;
  Player.Leaving = true;
  return MenuNext::Leave;
}

void ShowGameSummary() { ShowSummary(true); }

const PreviewCommand kPreviewMenu[] = {
    {.Line = "  < Korvane Preview Menu >"},
    {.Line = "    Your Choices:"},
    {.Letter = 'S', .Run = Stay<ShowGameSummary>, .Line = "S - <S>ummary of game status"},
    {.Letter = 'T', .Run = Stay<EstimateTravel>, .Line = "T - Travel <T>ime Estimation"},
    {.Letter = 'O', .Run = Stay<StandingsMenu>, .Line = "O - <O>ther Player standings"},
    {.Letter = 'V', .Run = Stay<ViewAroundPlanet>, .Line = "V - <V>iew Around a Planet"},
    {.Letter = 'M', .Run = Stay<ShowMapToCaller>, .Line = "M - Display a <M>ap in 80 col. form"},
    {.Letter = 'A',
     .Run =
         [](Preview&) {
           // The toggles change the session alone, since an onlooker has no empire record;
           // TakeSlot copies the settings into the record if he joins.
           Session.AnsiOn = !Session.AnsiOn;
           return MenuNext::Stay;
         },
     .Line = "A - Toggle <A>NSI setting"},
    {.Letter = 'H', .Run = Stay<ShowHelp>, .Line = "H - Display <H>elp File"},
    {.Letter = 'X',
     .Run =
         [](Preview&) {
           Session.ExpertOn = !Session.ExpertOn;
           return MenuNext::Stay;
         },
     .Line = "X - Toggle e<X>pert setting"},
    {.Letter = 'P', .Run = Join, .Line = "P - Enter as new <P>layer"},
    {.Letter = 'Q', .Run = QuitPreview, .Line = "Q - <Q>uit, do not play game"},
};

struct Census {
  bool dead = false;       // of the caller's empire
  bool free_slot = false;  // some empire slot is free
};

// Finds the caller's empire in play (the last one carrying his name).
Census FindCaller() {
  Census census;
  for (int e = 1; e <= EmpireCount(); ++e) {
    const EmpireRecord& empire = Empires[e];
    // A freed slot may still hold its former player's name, hence the SlotFree test. There is no
    // break, so a later match overwrites CurrentEmpire, the name and the dead flag together.
    if (empire.PlayerName == Settings.UserName && !empire.SlotFree) {
      CurrentEmpire = static_cast<int16_t>(e);
      Player.NewPlayer = false;
      Player.PlayerEmpireName = empire.Name;
      census.dead = empire.Dead;
    }
    if (empire.SlotFree) census.free_slot = true;
  }
  return census;
}

bool SomePlanetUnowned() {
  for (int p = 1; p <= PlanetCount(); ++p) {
    if (Planets[p].Unowned) return true;
  }
  return false;
}

// Names in free slots do not count, so the name of a departed empire can be used again. The
// comparison is exact, including case.
bool EmpireNameInUse(const std::string& name) {
  for (int e = 1; e <= EmpireCount(); ++e) {
    if (!Empires[e].SlotFree && Empires[e].Name == name) return true;
  }
  return false;
}

int LowestFreeSlot() {
  for (int e = 1; e <= EmpireCount(); ++e) {
    if (Empires[e].SlotFree) return e;
  }
  return 0;
}

// The first unowned planet of production 10 in a cyclic walk from a random
// start, else the last unowned planet of the walk.
int FindHomePlanet() {
  const int count = PlanetCount();
  const int start = RandomBelow(count);
  int home = 0;
  for (int i = 1; i <= count; ++i) {
    // Visits each planet once, wrapping past the end: with 5 planets and start 3, the walk is 5,
    // 1, 2, 3, 4.
    const int p = (start + i) % count + 1;
    if (!Planets[p].Unowned) continue;
    // Remembered before the production test, so a walk that finds no planet of the wanted
    // production still yields an unowned one; 0 means there was none at all.
    home = p;
    if (Planets[p].Production == kHomeProduction) break;
  }
  return home;
}

// One planet, production 10 and 100 ships match what TakeHomePlanet writes, so the empire's totals
// are right before any recount.
void TakeSlot(int slot) {
  EmpireRecord& empire = Empires[slot];
  empire.EmpireNumber = static_cast<int16_t>(slot);
  empire.Name = Player.PlayerEmpireName;
  empire.SlotFree = false;
  empire.Dead = false;
  empire.Winner = false;
  empire.PlayerName = Settings.UserName;
  empire.DailyProduction = kHomeProduction;
  empire.ShipsAvailable = kHomeShips;
  empire.PlanetsOwned = 1;
  empire.DayJoined = GameDay;
  // On the game from this day: the next game day does not count him away.
  empire.LastDayOn = GameDay;
  empire.ExpertMode = Session.ExpertOn;
  empire.AnsiMode = Session.AnsiOn;
  empire.Colours = kDefaultColours;
}

// The home planet until its owner names it: kept unnamed, so that a call
// that ends at the name's prompt leaves it to be named at the next call.
void TakeHomePlanet(int planet, int16_t empire_number) {
  PlanetRecord& home = Planets[planet];
  // Owner and Unowned are separate fields and must change together: the lists go by Owner, the
  // search for a free home by Unowned.
  home.Owner = empire_number;
  home.Unowned = false;
  home.Unnamed = true;
  home.Plagued = false;
  home.Ships = kHomeShips;
  home.Production = kHomeProduction;
}

enum class JoinOutcome { Joined, NameInUse, NoRoom };

// The join as one change, committed once the player has confirmed his
// empire's name: slot and home planet are taken on the records as they are
// now, so two newcomers joining at once get different ones.
JoinOutcome RecordJoin() {
  JoinOutcome outcome = JoinOutcome::NoRoom;
  ChangeGame([&outcome] {
    // Checked inside the change, not at the prompt, because another newcomer may have taken the
    // name while this one was typing.
    if (EmpireNameInUse(Player.PlayerEmpireName)) {
      outcome = JoinOutcome::NameInUse;
      return false;
    }
    const int slot = LowestFreeSlot();
    const int home = slot > 0 ? FindHomePlanet() : 0;
    // Covers a missing slot as well as a missing planet. Both searches finish before the first
    // record is touched, so a refused join leaves no half-taken slot.
    if (home == 0) return false;
    TakeSlot(slot);
    TakeHomePlanet(home, static_cast<int16_t>(slot));
    CurrentEmpire = static_cast<int16_t>(slot);
    Player.HomePlanet = static_cast<int16_t>(home);
    SaveEmpires();
    SavePlanets();
    outcome = JoinOutcome::Joined;
    return true;
  });
  return outcome;
}

// Repeats only while the name is in use. It returns either with the join recorded or, when there
// is no room, with Player.Leaving set, which the caller must check.
void Join() {
  PrintLine("OK, " + Settings.UserName);
  for (;;) {
    AskName("Empire", Player.PlayerEmpireName);
    const JoinOutcome outcome = RecordJoin();
    if (outcome == JoinOutcome::Joined) return;
    if (outcome == JoinOutcome::NoRoom) {
      // The last free slot or planet went to another newcomer meanwhile.
      PrintLine("Sorry, there is no room for you... Try next game, OK?");
      Player.Leaving = true;
      return;
    }
    PrintLine("Sorry, that name is in use already... try again");
  }
}

}  // namespace

// The prompt comes before the change, so the game is not held in a change while the player types.
// The answer is also handed back through name.
bool NameHomePlanet(int planet, std::string& name) {
  AskName("Home Planet", name);
  return ChangeGame([planet, &name] {
    PlanetRecord& home = Planets[planet];
    // Tested again on the records of this moment: the planet may have been lost or named while the
    // prompt was waiting.
    if (home.Owner != CurrentEmpire || !home.Unnamed) return false;
    home.Name = name;
    home.Unnamed = false;
    return SavePlanets();
  });
}

void NameHomePlanetLeftUnnamed() {
  const EmpireRecord& empire = PlayerEmpire();
  // TakeSlot sets both days to the day of joining, so they differ once LastDayOn has moved on, and
  // the question is dropped.
  if (empire.LastDayOn != empire.DayJoined) return;
  int owned = 0, home = 0;
  for (int p = 1; p <= PlanetCount(); ++p) {
    if (Planets[p].Owner != CurrentEmpire || Planets[p].Unowned) continue;
    ++owned;
    home = p;
  }
  // With exactly one planet owned, that planet is taken to be the home; with two or more, home
  // would merely be the highest-numbered one.
  if (owned != 1 || !Planets[home].Unnamed) return;
  PrintLine(Planets[home].Id + " is your home, and it has no name yet.");
  std::string name = Planets[home].Name;
  NameHomePlanet(home, name);
}

void WelcomeCaller() {
  PrintLine(std::string("Welcome to the Game of ") + kGameTitle + ", version " + kGameVersion);
  Player.Leaving = false;
  // FindCaller can only clear this flag, so it must be set beforehand.
  Player.NewPlayer = true;
  const Census census = FindCaller();
  // A join consumes one empire slot and one unowned planet, so both must exist before it is
  // offered.
  const bool room = census.free_slot && SomePlanetUnowned();
  if (!Player.NewPlayer && census.dead) PrintLine("Sorry, I've got some bad news for you...");
  if (Player.NewPlayer && room) {
    PrintLine("You are not currently playing, " + Settings.UserName);
    PrintLine("and you may review information about this game before you decide");
    PrintLine("if you wish to play in this game. ");
    PrintLine("");
    PrintLine("Use Q to exit the preview section without entering game.");
    PrintLine("Use P to enter as a new player.");
    PreviewMenu(true);
  } else if (Player.NewPlayer) {
    PrintLine("Sorry, there is no room for you... Try next game, OK?");
    PrintLine("However you may examine some info about the game in progress");
    PrintLine("Use Q to return to the BBS system when you are done.");
    PreviewMenu(false);
    // However the look-only preview ended, the caller may not go on to Join.
    Player.Leaving = true;
  }
  // A newcomer is not asked: the credits are shown unless he is leaving. A known player gets the
  // question.
  const bool credits = Player.NewPlayer || PromptYesNo("View Credits", false, DefaultsShown);
  if (credits && !Player.Leaving) ShowCredits();
  // Known players are done here, even those whose empire is dead; what follows is for a newcomer
  // who chose to enter.
  if (!Player.NewPlayer || Player.Leaving) return;

  Join();
  if (Player.Leaving) return;
  PrintLine(" ");
  PrintLine(" Today is Game day: " + std::to_string(GameDay));
  PrintLine(" I hope you enjoy the game, and that you do well!");
  PrintLine(" If you get stuck, try reading the <H>elp Text");
  PrintLine(" ");
}

void PreviewMenu(bool may_join) {
  Player.LastFrom = "AA";
  Player.LastTo = "AA";
  // Zero stands for no empire: ViewAroundPlanet then uses its preview width and reads no player
  // record.
  CurrentEmpire = 0;
  Preview preview{.may_join = may_join};
  const Menu<Preview> menu = {
      .Prompt = "Preview menu command", .Default = 'H', .Commands = kPreviewMenu};
  RunMenu(menu, preview);
  // The preview ran with its own commands, so the main menu's letters are put in place for
  // whatever comes next.
  InstallMainMenuLetters();
}

// Needs Player.HomePlanet from a successful RecordJoin; its initial 0 is not a planet number.
void PlaceHomePlanet(int16_t empire_number) {
  const PlanetId id = Planets[Player.HomePlanet].Id;
  PrintLine(id + " is your new home... You get to call it whatever you like.");
  PrintLine("");
  // Starts as the planet's present name and is passed by reference, so the lines below show what
  // the player entered.
  std::string name = Planets[Player.HomePlanet].Name;
  NameHomePlanet(Player.HomePlanet, name);
  PrintLine("");
  PrintLine("OK, " + Empires[empire_number].Name);
  PrintLine("Your home base is: " + id + " - " + name + ".");
  PrintLine("");
  PrintLine("It has 100 ships on it, and produces 10 ships a day.  There are " +
            std::to_string(Parameters.NumPlan) + " planets");
  PrintLine("in the galaxy and you need to conquer " + std::to_string(Parameters.PlanForWin) +
            " of them to win.");
}
