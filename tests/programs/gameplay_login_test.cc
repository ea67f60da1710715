// gameplay in local mode: the log-in of a newcomer who previews the game and
// leaves or joins, and of one for whom there is no room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/gameplay_fixture.h"

namespace {

// A screen written as text: "\n" is a line end (CR LF), "~" the Enter the
// player typed (echoed as CR).
std::string Screen(const std::string& text) {
  std::string screen;
  // "y~\n" becomes y, CR, CR LF: the echoed Enter, then the program's own line end. That is why a
  // doubled CR follows an answer in the raw output. A literal tilde cannot be expected through
  // this function.
  for (char c : text) {
    if (c == '\n') {
      screen += "\r\n";
    } else if (c == '~') {
      screen += '\r';
    } else {
      screen += c;
    }
  }
  return screen;
}

// The raw string opens with a line end, which gives the blank line above the menu, and stops right
// after the question mark, so that a typed answer can be appended directly. Blanks at the ends of
// its lines are part of the comparison; an editor that strips them breaks the tests.
const std::string kPreviewMenu = R"(
  < Korvane Preview Menu >                Your Choices: 
S - <S>ummary of game status          T - Travel <T>ime Estimation 
O - <O>ther Player standings          V - <V>iew Around a Planet 
M - Display a <M>ap in 80 col. form   A - Toggle <A>NSI setting 
H - Display <H>elp File               X - Toggle e<X>pert setting 
P - Enter as new <P>layer             Q - <Q>uit, do not play game 
 
Preview menu command<-A,[H],M,O,P,Q,S,T,V,X->?)";

// Begins with a line holding one blank and closes with a line end, so the menu appended to it
// follows after an empty line. The name must match the one given to Write.
const std::string kNewcomerWelcome = R"( 
Welcome to the Game of Korvane, version 2.05
You are not currently playing, Ann Newcomer
and you may review information about this game before you decide
if you wish to play in this game. 

Use Q to exit the preview section without entering game.
Use P to enter as a new player.
)";

TEST(GameplayLogin, ANewcomerPreviewsTheGameAndLeaves) {
  GameplayGame game;
  game.Write("L", "Inter", "Ann Newcomer");
  // Both files are read after Write and before Play, as the state the call must leave behind.
  const std::string empires = ReadFileText(game.dir.PathOf("korvae.dat"));
  const std::string planets = ReadFileText(game.dir.PathOf("korvap.dat"));
  // Each step pairs a text to wait for with the keys to send. Semicolons queue answers: "t;ab;ac"
  // picks the travel command and fills in both planets without waiting for their prompts. A bare
  // Enter takes the value offered in brackets.
  ProgramRun run = game.Play({{"command<", "s\r"},
                              {"command<", "t;ab;ac\r"},
                              {"command<", "o\r"},
                              {"how", "i\r"},
                              {"command<", "v;ac\r"},
                              {"command<", "m\r"},
                              {"abort!", "y\r"},
                              {"Map Width", "\r"},
                              {"command<", "h\r"},
                              {"Continuous", "e\r"},
                              {"command<", "q\r"},
                              {"Y or N", "y\r"}});
  EXPECT_EQ(run.exit_code, 0);
  const std::string map_start =
      "     1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20\r\n";
  const size_t map_at = run.out.find(map_start);
  ASSERT_NE(map_at, std::string::npos) << run.out;
  // The column header is printed above and below the map. The search for the second one starts one
  // character after the first, and its length is added so that the cut takes in the lower header
  // as well.
  const size_t map_end = run.out.find(map_start, map_at + 1) + map_start.size();
  const std::string map = run.out.substr(map_at, map_end - map_at);
  // Each column takes three characters, so the first row puts AA in column 1, AB in 4, AD in 11
  // and AF in 18, with the row number repeated at the right edge.
  EXPECT_NE(
      map.find("\r\n  1 AA .  .  AB .  .  .  .  .  .  AD .  .  .  .  .  .  AF .  .    1 \r\n"),
      std::string::npos)
      << "the full map is plain";
  // The map is swapped for a marker, which the expected text below carries at the same place, so
  // the twenty-column rows need not be spelled out there.
  const std::string without_map = run.out.substr(0, map_at) + "<map>\r\n" + run.out.substr(map_end);
  // The ## stand where MaskClock hides figures that change from run to run; the game date stays
  // exact.
  const std::string summary_clock =
      "\n Actual Date: ##   Game Date: 5\n        Time: ##     Time Left: ## Minutes to play.\n";
  // The order of the commands matters here, because the planets offered in brackets carry over:
  // the journey from AB to AC is why the view afterwards offers AB. The standings add up with the
  // launch tests, where Joe's 67 ships are 60 on AA and 7 on AB.
  const std::string expected_start = Screen(kNewcomerWelcome + kPreviewMenu + "s~\n " +
                                            summary_clock + R"( 
     Planets: 10 Empires: 5 Map Width: 20
 
  Noone has died yet.
 
  Noone has won this game yet.
)" + kPreviewMenu + R"(t;ab;ac~

Travel time between 2 planets..
Start Planet[AA]>ab
End   Planet[AA]>ac
Journey from AB to AC takes 1 Day.
)" + kPreviewMenu + R"(o~
 
Order list how<-[H],I,O,P,S->?i~
 
Player Standings in order of ID, Date: 5
 Planets      Ships   Daily  
---Owned------Avail----Prod--Name----------------------------------------ID-
       2         67       3    Joe's Realm                               1
       1         30       8    Rival Reach                               2
)" + kPreviewMenu + R"(v;ac~

Check out...[AB]>ac

View around Planet AC: 
     1  2  3  4  5  6  7  8  9
  1 aa .  .  ab .  .  .  .  .    1 
  2 .  ag .  .  .  .  .  .  .    2 
  3 .  .  .  .  .  .  .  .  .    3 
  4 .  .  .  .  .  .  .  .  .    4 
  5 .  .  .  ac .  .  .  .  .    5 
  6 .  .  .  .  .  .  .  .  .    6 
  7 .  .  .  .  .  .  .  .  .    7 
  8 .  .  .  .  .  .  .  .  .    8 
  9 .  .  .  .  .  .  .  .  .    9 
 10 .  .  .  .  .  .  .  .  .   10 
     1  2  3  4  5  6  7  8  9
 
)" + kPreviewMenu + R"(m~

You should capture this map and print it as an aid in game play.

"Y-ready to capture | N-Please abort!" <Y/[N]> y~
 
 
 
Pick a width for creation of this map.
Map Width[80]>~
<map>
 
 
 
 
)" + kPreviewMenu + R"(h~

Help File for Korvane 
)");
  // Compares only as many characters as are expected, up to the help's title; the body of the help
  // page is left open, so its wording can change without breaking this test.
  EXPECT_EQ(MaskClock(without_map).substr(0, expected_start.size()), expected_start);
  // The rest of the call: the help's first page, E, and the quit.
  const size_t help_end = run.out.find("Continuous <-C,E,[M]->?e\r\r\n");
  ASSERT_NE(help_end, std::string::npos);
  // From the answer E to the last character of the call the output must match exactly, so nothing
  // may be printed after the farewell.
  EXPECT_EQ(run.out.substr(help_end), Screen("Continuous <-C,E,[M]->?e~\n" + kPreviewMenu + R"(q~
"Quit without playing" <Y or N> y~
thanx anyway... See Ya!

Returning to Test BBS system
)"));
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvae.dat")), empires) << "nothing saved";
  EXPECT_EQ(ReadFileText(game.dir.PathOf("korvap.dat")), planets);
}

TEST(GameplayLogin, ANewcomerJoinsWithAFreeNameAndGetsAHomePlanet) {
  struct Case {
    const char* what;
    bool aj_taken;  // AJ is the only planet of production 10
  } cases[] = {{"the unowned planet of production 10", false},
               {"no unowned planet of production 10: raised to 10", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameplayGame game;
    // A free slot that still carries the caller's name makes no known player.
    game.empires[2].PlayerName = "Ann Newcomer";
    if (c.aj_taken) game.Own(10, 2, 5, "Rita Far");
    // Follows the change of ownership and precedes Write, so that the records on disk and the
    // copies in game.empires, compared later, agree.
    game.Recount();
    game.Write("L", "Inter", "Ann Newcomer");
    // The X comes first, so the rest of the call runs without menus and the new record must be
    // saved in expert mode. The first name belongs to empire 2 and is refused only after its
    // confirmation, which is why the empire name and its Y are scripted twice.
    ProgramRun run = game.Play({{"command<", "x\r"},
                                {"command<", "p\r"},
                                {"Y or N", "y\r"},
                                {"continue...", "\r"},
                                {"max)\r\n>", "Rival Reach\r"},
                                {"<Y/[N]> ", "y\r"},
                                {"max)\r\n>", "Ann's Armada\r"},
                                {"<Y/[N]> ", "y\r"},
                                {"max)\r\n>", "New Hope\r"},
                                {"<Y/[N]> ", "y\r"},
                                {"Main command", "q\r"},
                                {"Quit", "y\r"}});
    EXPECT_EQ(run.exit_code, 0);

    const std::vector<PlanetRecord> planets = game.SavedPlanets();
    // Planet indexes start at 1, so 0 can mean that no home was found; the vectors are read at
    // home - 1.
    int home = 0;
    for (const PlanetRecord& p : planets) {
      // Empire 3 is the slot the newcomer gets, and it owns nothing before the call, so a planet
      // with this owner is her new home.
      if (p.Owner == 3) home = PlanetIndexOf(p.Id);
    }
    ASSERT_NE(home, 0) << run.out;
    const std::string id = PlanetIdOf(home);
    // With AJ taken the choice among the unowned planets is left open; the id found on disk is put
    // into the expected screen text instead.
    if (!c.aj_taken) {
      EXPECT_EQ(id, "AJ");
    }
    // The typed p is part of the search, which skips the earlier prompt answered with x.
    const size_t join_at = run.out.find("Preview menu command<-A,[H],M,O,P,Q,S,T,V,X->?p\r");
    ASSERT_NE(join_at, std::string::npos) << run.out;
    // Expert mode from the preview: no menus after the X.
    EXPECT_EQ(run.out.substr(join_at), Screen(R"(Preview menu command<-A,[H],M,O,P,Q,S,T,V,X->?p~
"Enter as new player" <Y or N> y~

 --- Test BBS ---
 Proudly Presents......






Credits line

End of text... Press any key to continue...
OK, Ann Newcomer
Please input the name of your new Empire. (40 char max)
>Rival Reach
"Rival Reach" <Y/[N]> y~
Sorry, that name is in use already... try again
Please input the name of your new Empire. (40 char max)
>Ann's Armada
"Ann's Armada" <Y/[N]> y~
 
 Today is Game day: 5
 I hope you enjoy the game, and that you do well!
 If you get stuck, try reading the <H>elp Text
 
)" + id + R"( is your new home... You get to call it whatever you like.

Please input the name of your new Home Planet. (40 char max)
>New Hope
"New Hope" <Y/[N]> y~

OK, Ann's Armada
Your home base is: )" + id + R"( - New Hope.

It has 100 ships on it, and produces 10 ships a day.  There are 10 planets
in the galaxy and you need to conquer 8 of them to win.
 
)" + kMainPrompt + R"(q~
"I Really want to Quit" <Y/[N]> y~
Thank you for playing Korvane

Returning to Test BBS system
)"));

    // The records on disk: slot 3, the lowest free one, and its home.
    PlanetRecord expected_home = game.planets[home - 1];
    expected_home.Owner = 3;
    expected_home.Name = "New Hope";
    expected_home.Ships = 100;
    expected_home.Production = 10;
    expected_home.Unowned = expected_home.Unnamed = expected_home.Plagued = false;
    // Records are compared in their encoded form, one wrapped in a vector on each side, so one
    // check covers the fields together.
    EXPECT_EQ(EncodeRecords(std::vector{planets[home - 1]}),
              EncodeRecords(std::vector{expected_home}));
    EmpireRecord expected_empire = game.empires[2];
    expected_empire.Name = "Ann's Armada";
    expected_empire.PlayerName = "Ann Newcomer";
    expected_empire.SlotFree = expected_empire.Dead = expected_empire.Winner = false;
    // With a single planet the empire's totals equal those of its home: 10 a day, 100 ships, 1
    // planet.
    expected_empire.DailyProduction = 10;
    expected_empire.ShipsAvailable = 100;
    expected_empire.PlanetsOwned = 1;
    // Both days are the current game day, the 5 shown in the greeting.
    expected_empire.DayJoined = 5;
    expected_empire.LastDayOn = 5;
    // Set by the X typed in the preview, before the player had a record of her own.
    expected_empire.ExpertMode = true;
    expected_empire.AnsiMode = false;
    const std::vector<EmpireRecord> empires = game.SavedEmpires();
    EXPECT_EQ(EncodeRecords(std::vector{empires[2]}), EncodeRecords(std::vector{expected_empire}));
    // Slot 3 is left out; the other four empires must be exactly as written, including Rival
    // Reach, whose name was tried.
    EXPECT_EQ(EncodeRecords(std::vector{empires[0], empires[1], empires[3], empires[4]}),
              EncodeRecords(
                  std::vector{game.empires[0], game.empires[1], game.empires[3], game.empires[4]}));
  }
}

// Joining needs both a free slot and an unowned planet; each case takes away one of them and must
// give the same screens.
TEST(GameplayLogin, WithoutRoomANewcomerCanOnlyLook) {
  struct Case {
    const char* what;
    bool slots_full;
  } cases[] = {{"every slot taken", true}, {"every planet owned", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameplayGame game;
    if (c.slots_full) {
      // Slots count from 1 and the first two are already in use, so filling 3 to 5 leaves none.
      // None of the new player names is the caller's, so she still counts as a newcomer.
      for (int e = 3; e <= 5; ++e) {
        game.empires[e - 1].SlotFree = false;
        game.empires[e - 1].Name = "Empire " + std::to_string(e);
        game.empires[e - 1].PlayerName = "Player " + std::to_string(e);
      }
    } else {
      for (int p = 1; p <= 10; ++p) {
        // Only planets still unowned are handed to empire 2; Joe and Rita keep theirs, and slots 3
        // to 5 stay free.
        if (game.planets[p - 1].Unowned) game.Own(p, 2, 1, "Rita's");
      }
    }
    game.Recount();
    game.Write("L", "Inter", "Ann Newcomer");
    ProgramRun run = game.Play(
        {{"command<", "x\r"}, {"command<", "p\r"}, {"command<", "q\r"}, {"Y or N", "y\r"}});
    EXPECT_EQ(run.exit_code, 0);
    // The refusal comes twice: in the welcome, and again when P is tried, after which the preview
    // prompt returns instead of the join dialogue. The menu is listed once only, because X
    // switches it off.
    EXPECT_EQ(run.out.substr(run.out.find("Welcome")),
              Screen(R"(Welcome to the Game of Korvane, version 2.05
Sorry, there is no room for you... Try next game, OK?
However you may examine some info about the game in progress
Use Q to return to the BBS system when you are done.
)" + kPreviewMenu + R"(x~
 
Preview menu command<-A,[H],M,O,P,Q,S,T,V,X->?p~
Sorry. As I told you before, you can only look, not play.
  Please try again next game!
 
Preview menu command<-A,[H],M,O,P,Q,S,T,V,X->?q~
"Quit without playing" <Y or N> y~
thanx anyway... See Ya!

Returning to Test BBS system
)"));
  }
}

}  // namespace
