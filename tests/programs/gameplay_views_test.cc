// gameplay in local mode: the read-only views of a known player (planet and
// fleet lists, the view around a planet, the help, the summary), exact line
// by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/programs/gameplay_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Splitting the output at \r\n leaves the echoed Enter key as a \r at the end of the line, so a
// line answered from the keyboard is expected with it. Answers taken from typed-ahead input have
// no such \r and are written out plainly in the tests.
std::string Typed(const std::string& prompt, const std::string& answer) {
  return prompt + answer + "\r";
}
std::string Command(const std::string& answer) { return Typed(kMainPrompt, answer); }

// The lines of one command: from its prompt to the next main menu prompt.
std::string CommandPart(const ProgramRun& run, const std::string& answer) {
  // The clock is masked before anything is searched or cut, so that the real date, time and
  // minutes left compare as ## whatever the moment of the run.
  const std::string masked = MaskClock(run.out);
  // The \r and the line end close the pattern, so "v" does not match the prompt line of "v;ah". If
  // the same command is typed twice, the first one is found.
  const std::string from = Command(answer) + "\r\n";
  size_t at = masked.find(from);
  // A command that never ran gives a text no expectation equals, with the whole session in it, so
  // the failed comparison shows what happened instead.
  if (at == std::string::npos) return "<" + answer + " not found>\n" + masked;
  // The search starts behind the command line because that line itself begins with the main
  // prompt. Without a later prompt, end is npos and the cut runs to the end of the output.
  size_t end = masked.find(kMainPrompt, at + from.size());
  std::vector<std::string> lines = LinesFrom(masked.substr(at, end - at), from);
  return Joined(lines);
}

const char kTitle[] = "Date:    5 -- Your Planet Status, Joe's Realm";
const char kBriefHeader[] =
    "+-ID--Prod--Ships-+-ID--Prod--Ships-+-ID--Prod--Ships-+-ID--Prod--Ships-+";

// The brief list fills its four columns downwards, not across: five planets need two rows, so AA
// and AB share the first column, AC and AE the second, AJ stands alone in the third and the fourth
// stays blank. Four planets fit in one row.
TEST(GameplayViews, PlanetListsLongAndBriefWithFourAndFivePlanets) {
  struct Case {
    std::vector<int> more;  // planets Joe holds besides AA and AB
    Lines long_rows;
    Lines brief_rows;
  } cases[] = {
      {{3, 5},
       {"  AA         1         60    Joe Prime", "  AB         2          7    Joe Minor",
        "  AC         3         12    <unnamed> ", "* AE         5        130    Far Away"},
       {"|  AA   1     60  |  AB   2      7  |  AC   3     12  |* AE   5    130  |"}},
      {{3, 5, 10},
       {"  AA         1         60    Joe Prime", "  AB         2          7    Joe Minor",
        "  AC         3         12    <unnamed> ", "* AE         5        130    Far Away",
        "  AJ        10         12    <unnamed> "},
       {"|  AA   1     60  |  AC   3     12  |  AJ  10     12  |                 |",
        "|  AB   2      7  |* AE   5    130  |                 |                 |"}},
  };
  for (const Case& c : cases) {
    // Names the case by Joe's total of planets: two more besides AA and AB make 4, three make 5.
    SCOPED_TRACE(c.more.size() + 2);
    GameplayGame game;
    // Each further planet starts with 12 ships and an empty name, which the long list shows as
    // <unnamed>.
    for (int p : c.more) game.Own(p, 1, 12, "");
    // Index 4 is planet number 5, AE, which is in both cases. It is changed after Own has given it
    // 12 ships and no name; its plague puts the star before its ID and the footnote under both
    // lists.
    game.planets[4].Name = "Far Away";
    game.planets[4].Unnamed = false;
    game.planets[4].Ships = 130;
    game.planets[4].Plagued = true;
    // Recount follows the last change to the planets, and Write comes after both, since the
    // program sees only what is in the files.
    game.Recount();
    game.Write();
    ProgramRun run = game.Play(KnownPlayerCall({{"Main command", "p\r"}, {"Main command", "b\r"}}));
    Lines long_list = {Command("p"), "", kTitle,
                       "-ID--Production-Population--Name--------------------------------"};
    long_list.insert(long_list.end(), c.long_rows.begin(), c.long_rows.end());
    long_list.insert(long_list.end(), {"* - Planet is Infected...", " "});
    EXPECT_EQ(CommandPart(run, "p"), Joined(long_list));
    Lines brief_list = {Command("b"), "", kTitle, kBriefHeader};
    brief_list.insert(brief_list.end(), c.brief_rows.begin(), c.brief_rows.end());
    // Unlike the long list, the brief one has a line with a single blank before the footnote too.
    brief_list.insert(brief_list.end(), {" ", "* - Planet is Infected...", " "});
    EXPECT_EQ(CommandPart(run, "b"), Joined(brief_list));
  }
}

TEST(GameplayViews, APlayerWithoutPlanetsIsToldSo) {
  GameplayGame game;
  // Owner 3 is neither Joe (1) nor Rita (2), so Joe loses both planets without adding to his
  // rival's.
  game.planets[0].Owner = game.planets[1].Owner = 3;
  game.Recount();
  game.Write();
  ProgramRun run = game.Play(KnownPlayerCall({{"Main command", "p\r"},
                                              {"Main command", "b\r"},
                                              {"Main command", "t\r"},
                                              {"Start", "aa;ab\r"}}));
  EXPECT_EQ(CommandPart(run, "p"),
            Joined({Command("p"), "", kTitle, "", "You Do Not Own Any Planets!!!", "", " "}));
  // The wording differs from the long list's by the leading dots, so the two expectations cannot
  // share one line.
  EXPECT_EQ(CommandPart(run, "b"),
            Joined({Command("b"), "", kTitle, "", "... You Do Not Own Any Planets!!!", "", " "}));
  // The remembered planets are two blanks.
  EXPECT_NE(run.out.find("Start Planet[  ]>aa;ab\r"), std::string::npos) << run.out;
}

// Joe's 35 fleets, each followed in the file by one of Rita's.
void AddFleets(GameplayGame& game) {
  // The file gets 70 orders, the two owners taking turns, so a list that failed to pass over
  // Rita's would show wrong entries from the second one on.
  for (int k = 0; k < 35; ++k) {
    OrderRecord order;
    order.FleetOwner = 1;
    order.From = "AA";
    // The targets run through the ten planets AA to AJ and start again: k = 34 gives 34 % 10 + 1 =
    // 5, planet AE.
    order.To = PlanetIdOf(k % 10 + 1);
    order.FleetShips = static_cast<int16_t>(k + 1);
    // Days left go 1, 2, 3 and round again; with the fixed travel time of 4 these fleets left 3, 2
    // and 1 days ago.
    order.DaysLeft = static_cast<int16_t>(k % 3 + 1);
    order.TravelDays = 4;
    order.Contaminated = k == 2;
    game.orders.push_back(order);
    // The vector holds its own copy of Joe's order, so the same record can be altered for Rita.
    // All of hers are contaminated, which would show as extra stars if they reached Joe's list.
    order.FleetOwner = 2;
    order.Contaminated = true;
    game.orders.push_back(order);
  }
  // The game is written here, so a test that calls this needs no Write of its own unless it
  // changes the game afterwards.
  game.Write();
}

// Repeats the sums of AddFleets for fleet k and must change with it. For k = 2: a star, 3 ships,
// to AC, 3 days left, so sent 4 - 3 = 1 day ago and arriving on day 3 + 5 = 8, the game day being
// 5. Only the left column brings its own opening bar; the right one uses the bar that closes the
// left.
std::string FleetEntry(int k, bool left) {
  char entry[64];
  const char mark = k == 2 ? '*' : ' ';
  std::snprintf(entry, sizeof entry,
                left ? "|%c %6d   AA    %s   %3d     %3d |" : "%c %6d   AA    %s   %3d     %3d |",
                mark, k + 1, PlanetIdOf(k % 10 + 1).c_str(), 4 - (k % 3 + 1), k % 3 + 1 + 5);
  return entry;
}

// Kept apart from the title line, because going on with Enter prints these three lines again
// without the title.
const Lines kFleetHeader = {
    "Date:    5 ", "           Sent       Days  Arrive            Sent       Days  Arrive",
    "|---Ships--From---To---Ago--on Day-|---Ships--From---To---Ago--on Day-|"};

TEST(GameplayViews, ThirtyFiveFleetsInTwoColumnsWithThePageQuestion) {
  struct Case {
    // An empty answer is Enter alone and takes the default in brackets, M for more.
    const char* answer;
    bool header_again;
  } cases[] = {{"", true}, {"c", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer ") + c.answer);
    GameplayGame game;
    AddFleets(game);
    ProgramRun run = game.Play(
        KnownPlayerCall({{"Main command", "f\r"}, {"Continuous", std::string(c.answer) + "\r"}}));
    // Both columns stand under the header: a full line is as long as it,
    // with its bars in the same places.
    const std::string full = FleetEntry(0, true) + FleetEntry(1, false);
    // A left entry has 36 characters and a right one 35, together 71. This must hold before the
    // loop below reads position 70.
    ASSERT_EQ(full.size(), kFleetHeader[2].size());
    for (size_t at : {0, 35, 70}) EXPECT_EQ(full[at], kFleetHeader[2][at]) << at;
    Lines expected = {Command("f"), " Your In Flight Ships, Joe's Realm", ""};
    expected.insert(expected.end(), kFleetHeader.begin(), kFleetHeader.end());
    // Seventeen full rows take fleets 0 to 33; the 35th has no partner and is left for after the
    // page question.
    for (int k = 0; k < 34; k += 2)
      expected.push_back(FleetEntry(k, true) + FleetEntry(k + 1, false));
    // The plague footnote comes before the question, on the page with the starred fleet, and is
    // not repeated at the end of the list.
    expected.insert(expected.end(),
                    {"* - Marked Flight carries PLAGUE!!!", " ",
                     Typed("Text... More, End, or Continuous <-C,E,[M]->?", c.answer)});
    if (c.header_again) expected.insert(expected.end(), kFleetHeader.begin(), kFleetHeader.end());
    // The last fleet stands alone in the left form with its closing bar. The count is 35, not 70:
    // Rita's orders are left out.
    expected.insert(expected.end(), {FleetEntry(34, true), " You have 35 orders pending.", " "});
    EXPECT_EQ(CommandPart(run, "f"), Joined(expected));
  }
}

TEST(GameplayViews, FleetListEndedAtThePageQuestionAndWithoutFleets) {
  GameplayGame game;
  AddFleets(game);
  ProgramRun run = game.Play(KnownPlayerCall({{"Main command", "f\r"}, {"Continuous", "e\r"}}));
  // Joined ends each line with \n, so this pattern demands that the notice follows the answered
  // question directly, with no further fleets and no count of orders.
  EXPECT_NE(CommandPart(run, "f").find("?e\r\n\n You aborted... not all orders seen.\n\n \n"),
            std::string::npos)
      << CommandPart(run, "f");

  GameplayGame idle;
  idle.Write();
  ProgramRun none = idle.Play(KnownPlayerCall({{"Main command", "f\r"}}));
  // Without orders the table header is left out as well, and no page question is asked.
  EXPECT_EQ(CommandPart(none, "f"), Joined({Command("f"), " Your In Flight Ships, Joe's Realm", "",
                                            "", " You have no orders pending.", "", " "}));
}

// A width of 5 reaches two cells to each side. Around AA at 1,1 the part off the map is cut away
// and 1 to 3 remain; around AH at 10,10 the full 8 to 12 is shown.
TEST(GameplayViews, ViewAroundACornerPlanetAsksTheWidthOnceAndKeepsIt) {
  GameplayGame game;
  game.Write();
  // Enter at the planet question takes the AA offered in brackets. The second view is typed ahead
  // as one line, with no step for a width question.
  ProgramRun run = game.Play(KnownPlayerCall(
      {{"Main command", "v\r"}, {"Width[", "5\r"}, {"out...", "\r"}, {"Main command", "v;ah\r"}}));
  EXPECT_EQ(CommandPart(run, "v"),
            Joined({Command("v"), "", " You haven't chosen your default view size.",
                    Typed("View Width[11]>", "5"), Typed("Check out...[AA]>", ""), "",
                    "View around Planet AA: ", "     1  2  3", "  1 AA .  .    1 ",
                    "  2 .  ag .    2 ", "  3 .  .  .    3 ", "     1  2  3", " ", " "}));
  // The stored width: no question; Rita's planet in small letters.
  EXPECT_EQ(CommandPart(run, "v;ah"),
            Joined({Command("v;ah"), "", "Check out...[AA]>ah", "",
                    "View around Planet AH: ", "     8  9 10 11 12", "  8 .  .  .  .  .    8 ",
                    "  9 .  .  .  .  .    9 ", " 10 .  .  ah .  .   10 ", " 11 .  .  .  .  .   11 ",
                    " 12 .  .  .  .  .   12 ", "     8  9 10 11 12", " ", " "}));
  // The answer was saved with the empire, not just kept for the session.
  EXPECT_EQ(game.SavedEmpires()[0].ViewWidth, 5);
}

// The help's example (with a planet of this small game for BB), typed ahead
// by a player who has not chosen his view size: every answer goes where the
// help says, none to the width question.
TEST(GameplayViews, TheHelpsTypedAheadExampleWithoutAChosenViewSize) {
  GameplayGame game;
  game.Write();
  // The quit waits for the view's last row: a key typed while it is drawn would end it.
  std::vector<InputStep> steps = KnownPlayerLogIn();
  steps.push_back({"Main command", "L:aa;ab;30;t;ad;ae;v;ah\r"});
  // Width 11 reaches five cells to each side of AH at 10,10, so the last row is 15. The text
  // waited for is the end of that row with the start of the column numbers under it; the numbers
  // above the map do not match, as no row 15 comes before them.
  steps.push_back({" 15 \r\n     5  6", "q\r"});
  steps.push_back({"Quit", "y\r"});
  ProgramRun run = game.Play(steps);
  const std::string typed = "L:aa;ab;30;t;ad;ae;v;ah";
  // CommandPart would stop at the stacked t, whose line also begins with the main prompt, so the
  // lines are taken straight from the output.
  std::vector<std::string> lines = LinesFrom(run.out, Command(typed));
  // Cuts the output to the 24 lines expected below, which end with the second map row. The minimum
  // keeps a shorter output from being padded with empty lines.
  lines.resize(std::min<size_t>(lines.size(), 24));
  const std::string stacked = kMainPrompt;  // a command taken from the line shows no line end of its own
  // The offered planets show what is remembered between commands: the launch leaves AA and AB as
  // defaults for the travel question, and that one's start, AD, becomes the default of the view.
  // The capital L and the colon work like their usual forms.
  EXPECT_EQ(Joined(lines),
            Joined({Command(typed), "", "Launch From?[AA]>aa", "Launch To  ?[AA]>ab",
                    "Qty,0 aborts[1]>30", "launching 30 ships from AA to AB", "They will arrive in 1 Day.",
                    " ", stacked + "t", "", "Travel time between 2 planets..", "Start Planet[AA]>ad",
                    "End   Planet[AB]>ae", "Journey from AD to AE takes 3 Days.", " ", stacked + "v", "",
                    " You haven't chosen your default view size: 11 this time.", "Check out...[AD]>ah", "",
                    "View around Planet AH: ", "     5  6  7  8  9 10 11 12 13 14 15",
                    "  5 .  .  .  .  .  .  .  .  .  .  .    5 ", "  6 .  .  .  .  .  .  .  .  .  .  .    6 "}));
  EXPECT_EQ(run.out.find("not between"), std::string::npos) << run.out;
  EXPECT_EQ(game.SavedEmpires()[0].ViewWidth, -1);  // asked at a V typed alone
}

TEST(GameplayViews, TheUtilityMenuSetsTheViewAndMapWidthsOfTheCallersEmpire) {
  GameplayGame game;
  game.Write();
  // The steps wait for the prompts with their bracketed values, so 11 and 80 must be offered as
  // the widths of an empire that has set none.
  ProgramRun run = game.Play(KnownPlayerCall({{"Main command", "u\r"},
                                              {"Utility Menu", "v\r"},
                                              {"View Width[11]>", "7\r"},
                                              {"Utility Menu", "m\r"},
                                              {"Map Width[80]>", "100\r"},
                                              {"Utility Menu", "q\r"}}));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("  View Size reset."), std::string::npos);
  EXPECT_EQ(game.SavedEmpires()[0].ViewWidth, 7);
  EXPECT_EQ(game.SavedEmpires()[0].MapWidth, 100);
  // Rita's record keeps -1, the value of a width not yet chosen: the menu changed the caller's
  // empire alone.
  EXPECT_EQ(game.SavedEmpires()[1].ViewWidth, -1);
}

// The comparison is exact, so the blanks at the ends of these lines count; an editor that strips
// them would break the test.
const Lines kHelpFirstPage = {
    "",
    "Help File for Korvane ",
    "",
    "   This is a game in which the object is to conquer all  ",
    "   the planets in the universe.  There are 10 total. ",
    "",
    "   You Start with 100 ships on a single planet.   ",
    "",
    "   Each planet produces from 1 to 15 new ships each",
    "   day, and you conquer other planets by launching     ",
    "   ships at them.  If you are the first to take a planet, ",
    "   you get to name it.   ",
    "",
    "   Travel time between planets is at least 1 day, and goes",
    "   up from that.  You will have to wait that many actual ",
    "   days before you find out if you won or not. ",
    "",
    "   Battles are random, but a good bet is to send 2 times  ",
    "   as many ships as you think might be there (see scouting,",
    "   below) , then you will have a good chance to win. ",
    " ",
};

// The stacked example in this text is played in TheHelpsTypedAheadExampleWithoutAChosenViewSize,
// with AH for BB; a change to one calls for a change to the other.
const Lines kHelpSecondPage = {
    "",
    "   Plague is caused by overcrowding.  The more ships you ",
    "   have on a planet, the more likely it is that it will strike. ",
    "   If a planet gets it, plague will destroy some ships each day. ",
    "   It may cure itself, but to be sure, you need to reduce how ",
    "   many ships you have on that planet. ",
    "",
    "   Scouting: ",
    "   Send a single ship to a planet to see what is there. ",
    "",
    "   Basically, <L>aunch ships and conquer the Galaxy! ",
    "",
    "   You can stack commands to increase your speed   ",
    "   For Example: L:aa;ab;30;t;ad;ae;v;bb  will: ",
    "     Launch 30 ships from AA to AB,  ",
    "     Calculate time to AE from AD, and ",
    "     View around planet BB   ",
    "",
    "   See also the help file within the message system...",
    "",
    "   Good Luck, and Happy Korvaning!  ",
};

TEST(GameplayViews, HelpEndsAtEAndGoesOnAtCAndM) {
  // C and M give the same text here, because no second page question follows in the help.
  for (const char* answer : {"e", "c", "m"}) {
    SCOPED_TRACE(answer);
    GameplayGame game;
    game.Write();
    // An empty command is H.
    ProgramRun run = game.Play(
        KnownPlayerCall({{"Main command", "\r"}, {"Continuous", std::string(answer) + "\r"}}));
    Lines expected = {Command("")};
    expected.insert(expected.end(), kHelpFirstPage.begin(), kHelpFirstPage.end());
    expected.push_back(Typed("Text... More, End, or Continuous <-C,E,[M]->?", answer));
    // E leaves out the whole second page, but the closing blank line pushed below comes after all
    // three answers.
    if (std::string(answer) != "e")
      expected.insert(expected.end(), kHelpSecondPage.begin(), kHelpSecondPage.end());
    expected.push_back(" ");
    EXPECT_EQ(CommandPart(run, ""), Joined(expected));
  }
}

TEST(GameplayViews, SummaryInThePlayerFormWithDeathsAndAWinner) {
  struct Case {
    bool joe_dead;
    // The number of the winning empire, 1 for Joe and 2 for Rita; 0 means nobody has won.
    int winner;
    Lines closing;
  } cases[] = {
      {false,
       0,
       {"  1 players have died so far...  But not you! ", " ", "  Noone has won this game yet."}},
      {true,
       2,
       {"  2 players have died so far...  Including you! ", " ",
        "  The Galaxy prostrates itself at the feet of its new ruler!",
        "  Winning Empire: Rival Reach, played by: Rita Rival"}},
      {false,
       1,
       {"  1 players have died so far...  But not you! ", " ",
        "  The Galaxy prostrates itself at the feet of its new ruler!",
        "      *** CONGRATULATIONS ***    Joe Caller"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winner);
    GameplayGame game;
    game.empires[0].Dead = c.joe_dead;
    // Copying Rita's record gives the third slot a complete player, who then gets his own number
    // and name. He is dead in all cases, so the count is 1, or 2 when Joe is dead as well.
    game.empires[2] = game.empires[1];  // a dead third player
    game.empires[2].EmpireNumber = 3;
    game.empires[2].Name = "Gone Galaxy   ";
    game.empires[2].Dead = true;
    // Empire numbers start at 1 and the vector at 0, hence the - 1. With no winner, slot 3 is
    // written with false, which the next line overrides, so the order of the two matters.
    game.empires[c.winner == 0 ? 3 : c.winner - 1].Winner = c.winner != 0;
    game.empires[3].Winner = true;  // a free slot's flag counts for nothing
    game.Write();
    ProgramRun run = game.Play(KnownPlayerCall({{"Main command", "s\r"}}));
    // The bad news must appear at log-in exactly when Joe is dead; the comparison fails both if it
    // is absent then and if it is shown to a living player.
    EXPECT_EQ(run.out.find("Welcome to the Game of Korvane, version 2.05\r\n"
                           "Sorry, I've got some bad news for you...\r\n") != std::string::npos,
              c.joe_dead);
    // These lines are the same in all cases: neither death nor a win changes Joe's figures. His
    // production of 3 is 1 from AA and 2 from AB, his 67 ships are 60 and 7.
    Lines expected = {Command("s"),
                      " ",
                      " Actual Date: ##   Game Date: 5",
                      "        Time: ##     Time Left: ## Minutes to play.",
                      " ",
                      "     Planets: 10 Empires: 5 Map Width: 20",
                      " Joe Caller, you are: \"Joe's Realm\" (ID: 1)",
                      " ",
                      "     Planets:      2     (Place : 1, Needed to Win: 8)",
                      "  Production:      3     (Place : 2)",
                      "       Ships:     67     (Place : 1)",
                      " "};
    expected.insert(expected.end(), c.closing.begin(), c.closing.end());
    expected.push_back(" ");
    EXPECT_EQ(CommandPart(run, "s"), Joined(expected));
  }
}

}  // namespace
