/*
 * Checks the menus by the exact bytes a caller receives: two-column listings, the utility menu
 * with the game's own entries, and the colour menu reached from it. A test types answers ahead
 * through Session.StackedInput or feeds raw keys, runs the code, and compares what TakeSent
 * returns with the expected text. The player's settings are held twice, in Session and in a player
 * record, and a hook or a reference carries a change into the record. The utility menu tests
 * therefore look at both copies after a toggle or a colour change.
 */
#include <string>

#include "door/colour_menu.h"
#include "door/hooks.h"
#include "door/menu_text.h"
#include "door/prompts.h"
#include "door/text_format.h"
#include "door/utility_menu.h"
#include "tests/door/door_test_support.h"

namespace {

// Lines go in through AddMenuLine, so a long one is already cut in the MenuText before anything is
// shown.
MenuText Menu(std::initializer_list<const char*> lines) {
  MenuText menu;
  for (const char* line : lines) AddMenuLine(menu, line);
  return menu;
}

using MenuTextTest = DoorTest;

TEST_F(MenuTextTest, LinesAreCutToThirtySixCharacters) {
  // The kept text is exactly 36 characters: "A - <A>n option" is 15 and " whose text runs past" is
  // the other 21.
  MenuText menu = Menu({"A - <A>n option whose text runs past the column", "B"});
  EXPECT_EQ(menu.Lines[0], "A - <A>n option whose text runs past");
  EXPECT_EQ(menu.Lines[1], "B");
  FreeMenuText(menu);
  EXPECT_TRUE(menu.Lines.empty());
}

TEST_F(MenuTextTest, TwoColumnsEndTheLastRowEvenWhenItIsHalfFull) {
  // An entry in the left column is filled to 38 characters, two more than the longest line: 9 and
  // 29 spaces, or 7 and 31. The right entry is not filled, but the row still ends with a space
  // before its line end. With three lines C stands alone and gets both the filling and the row
  // end; with two lines no empty row follows.
  const std::string a = "A - <A>bc", b = "B - <B>c", c = "C - <C>";
  ShowMenuText(Menu({"A - <A>bc", "B - <B>c", "C - <C>"}));
  EXPECT_EQ(TakeSent(), "\r\n" + a + Spaces(29) + b + " \r\n" + c + Spaces(31) + " \r\n");
  ShowMenuText(Menu({"A - <A>bc", "B - <B>c"}));
  EXPECT_EQ(TakeSent(), "\r\n" + a + Spaces(29) + b + " \r\n");
}

TEST_F(MenuTextTest, WithAnsiTheLetterAndTheBracketedPartAreColoured) {
  Session.AnsiOn = true;
  const std::string special = Esc("[0;40;36;1m"), normal = Esc("[0;40;37m"),
                    highlight = Esc("[0;40;37;1m");
  // The first character gets the special colour with or without brackets, as "No brackets" shows,
  // but not when it is a space, as in the heading. The heading's bracketed part is highlighted all
  // the same. Colour sequences do not count towards the column: the first entry is 23 visible
  // characters, and 15 spaces bring it to 38.
  ShowMenuText(Menu({"L - <L>ist msg, or part", "  --<Head>--", " ", "No brackets"}));
  EXPECT_EQ(TakeSent(), "\r\n" + special + "L" + normal + " - " + highlight + "<L>" + normal +
                            "ist msg, or part" + Spaces(15) +
                            "  --" + highlight + "<Head>" + normal + "--" + " \r\n" +
                            " " + Spaces(37) +
                            special + "N" + normal + "o brackets" + " \r\n");
}

TEST_F(MenuTextTest, ExpertModeListsNothing) {
  Session.ExpertOn = true;
  // Not even the line end that opens a listing is sent.
  ShowMenuText(Menu({"A - <A>bc", "B - <B>c"}));
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(MenuTextTest, AKeyHitStopsTheListingAfterTheCurrentLine) {
  // The key is already waiting when the listing starts. The first line still goes out whole with
  // its filling, and the row is ended, so what follows starts on a fresh line; B, which would have
  // shared that row, is left out.
  FeedCallerInput("x");
  ShowMenuText(Menu({"A - <A>bc", "B - <B>c", "C - <C>"}));
  EXPECT_EQ(TakeSent(), "\r\nA - <A>bc" + Spaces(29) + " \r\n");
  EXPECT_TRUE(Recorder.input.empty());  // the key was consumed
}

// The game's side: two registered entries and hooks that keep the player's
// flags, as the game model binds them.
struct Player {
  bool ansi = false;
  bool expert = false;
  StoredColours colours = kDefaultColours;
  std::string ran;
} player;

class UtilityMenuTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    // The record is a global, so flags and letters from an earlier test would otherwise carry
    // over.
    player = Player{};
    Hooks.ToggleAnsi = [] { ToggleAnsiSetting(player.ansi); };
    Hooks.ToggleExpert = [] { ToggleExpertSetting(player.expert); };
    // The registered entries are placed after the generic block, so the menu has to be started
    // before they are added.
    StartUtilityMenu();
    RegisterUtilityEntry("V - Change <V>iew size", 'V', [] { player.ran += "V"; });
    // Registered in lower case on purpose: the prompt lists it as M, and a typed m runs it.
    RegisterUtilityEntry("M - Change <M>ap width", 'm', [] { player.ran += "M"; });
    // These stand for the letters of the menu the caller came from, which must be back when the
    // utility menu ends.
    Session.CommandSet = MakeCharSet("HLQ");
    // The menu texts are left out unless a test wants them.
    Session.ExpertOn = player.expert = true;
  }

  // The answers typed ahead, as one line the caller typed earlier.
  std::string Run(const std::string& typed) {
    // Semicolons separate the answers. The last one has to leave the utility menu, since
    // RunUtilityMenu goes on asking until then.
    Session.StackedInput = typed;
    RunUtilityMenu(player.colours);
    return TakeSent();
  }
};

TEST_F(UtilityMenuTest, TheGamesEntriesFollowTheGenericBlockOnANewRow) {
  // The generic block is seven lines long, so the first blank fills the right half of its last row
  // and the other two make an empty row. The specific heading is then the eleventh line and lands
  // in the left column again.
  const std::vector<std::string> expected{
      "  --<Generic Utility Menu>--",
      "    Your choices are:",
      "A - Toggle <A>nsi graphics",
      "C - Customize the games <C>olors",
      "I - <I>nstructions",
      "Q - <Q>uit back to the game",
      "X - Toggle e<X>pert mode",
      " ",
      " ",
      " ",
      "  --<Specific Utility Menu>--",
      "    Your choices are:",
      "V - Change <V>iew size",
      "M - Change <M>ap width",
  };
  EXPECT_EQ(UtilityMenus.UtilityMenuText.Lines, expected);
  EXPECT_EQ(BuildCommandList(UtilityMenus.UtilityLetters, 'I', true), "<-A,C,[I],M,Q,V,X->");
}

TEST_F(UtilityMenuTest, MenuIsListedBeforeThePromptUnlessExpert) {
  Session.ExpertOn = false;
  std::string sent = Run("Q");
  EXPECT_TRUE(sent.starts_with("\r\n  --<Generic Utility Menu>--")) << sent;
  // The V entry is 22 characters, so 16 spaces take it to column 38. The row end is followed by
  // the prompt's own blank line.
  EXPECT_TRUE(sent.ends_with("V - Change <V>iew size" + Spaces(16) +
                             "M - Change <M>ap width \r\n \r\n"
                             "Utility Menu<-A,C,[I],M,Q,V,X->?Q\r\n"))
      << sent;

  // The expert sees only the prompt; the commands work all the same.
  Session.ExpertOn = true;
  EXPECT_EQ(Run("I;Q"),
            " \r\nUtility Menu<-A,C,[I],M,Q,V,X->?I\r\nNo instructions!\r\n"
            " \r\nUtility Menu<-A,C,[I],M,Q,V,X->?Q\r\n");
}

TEST_F(UtilityMenuTest, TogglesReachThePlayersFlags) {
  // X turns expert mode off here, so the menu is listed before the last prompt. Its entry reads
  // "e<X>pert mode", which the search for "Expert mode" below does not match.
  std::string sent = Run("A;X;Q");
  EXPECT_TRUE(player.ansi && Session.AnsiOn);
  EXPECT_FALSE(player.expert || Session.ExpertOn);
  EXPECT_NE(sent.find("?A\r\nANSI mode ON!\r\n"), std::string::npos) << sent;
  // Expert mode is announced only when it comes on.
  EXPECT_EQ(sent.find("Expert mode"), std::string::npos) << sent;

  sent = Run("A;X;Q");
  EXPECT_FALSE(player.ansi || Session.AnsiOn);
  EXPECT_TRUE(player.expert && Session.ExpertOn);
  EXPECT_NE(sent.find("ANSI mode OFF!\r\n"), std::string::npos) << sent;
  EXPECT_NE(sent.find("Expert mode ON!\r\n"), std::string::npos) << sent;
}

TEST_F(UtilityMenuTest, RegisteredLettersRunTheFirstEntryAndNeverAGenericCommand) {
  RegisterUtilityEntry("A - Shadows the generic A", 'A', [] { player.ran += "a"; });
  RegisterUtilityEntry("V - A second V", 'V', [] { player.ran += "v"; });
  // A is both a generic command and a registered letter; the ANSI flag goes on and no "a" is
  // noted, so the generic one ran. Of the two V entries the earlier one ran.
  Run("V;m;A;Q");
  EXPECT_EQ(player.ran, "VM");
  EXPECT_TRUE(player.ansi);
}

TEST_F(UtilityMenuTest, LeavingRestoresTheCallersLettersWithDefaultH) {
  // The colour menu does the same on its way back, so the utility prompt
  // shows no bracketed default until the utility menu is entered again.
  std::string sent = Run("C;Q;Q");
  EXPECT_NE(sent.find("Color Config Menu<-E,H,[I],N,Q,R,S,U,V->?Q\r\n"), std::string::npos);
  // H is not among the utility letters, so a list rebuilt with H as its default has nothing to put
  // in brackets.
  EXPECT_TRUE(sent.ends_with("Utility Menu<-A,C,I,M,Q,V,X->?Q\r\n")) << sent;
  EXPECT_EQ(Session.CommandSet, MakeCharSet("HLQ"));
  // SetUp filled in the set alone; the list was built from it, with H as the default, on the way
  // out.
  EXPECT_EQ(Session.CommandList, "<-[H],L,Q->");
}

TEST_F(UtilityMenuTest, AColourChangeReachesTheSessionAndThePlayersRecord) {
  // N with 9 changes the normal colour, and U with 0 puts the input colour at its default of 14.
  // The first Q leaves the colour menu, the second the utility menu.
  Run("C;N;9;U;0;Q;Q");
  EXPECT_EQ(player.colours[kNormalColour], 9);
  EXPECT_EQ(Session.Colours[kNormalColour], 9);
  EXPECT_EQ(player.colours[kInputColour], 14);
  EXPECT_EQ(Session.Colours[kInputColour], 14);
}

TEST_F(UtilityMenuTest, ResetPutsEveryColourBackAfterAYes) {
  // None of these five equals its default, so a reset that missed one would show.
  player.colours = {1, 2, 3, 4, 5};
  Session.Colours = player.colours;
  // The N answers the question that R asks; it does not choose the normal colour.
  std::string sent = Run("C;R;N;Q;Q");
  EXPECT_NE(sent.find("\r\n\r\nAborted!\r\n\r\n"), std::string::npos) << sent;
  EXPECT_EQ(player.colours, (StoredColours{1, 2, 3, 4, 5}));

  sent = Run("C;R;Y;Q;Q");
  EXPECT_EQ(player.colours, kDefaultColours);
  EXPECT_EQ(Session.Colours, kDefaultColours);
  EXPECT_NE(sent.find("All colors reset back to default values.\r\n"), std::string::npos);
}

using ColourMenuTest = DoorTest;

TEST_F(ColourMenuTest, ChangeColourOffersTheCurrentColourAndZeroForTheDefault) {
  struct Case {
    int16_t stored;
    std::string typed;
    int16_t result;
    std::string sent;
  };
  const std::string offer =
      "Only colors from 1 to 15 are allowed, 0 resets to: 7 (default Normal Color)\r\n";
  // The number in brackets is the current colour, which an empty answer keeps, while 0 chooses the
  // default: from 9, a bare return gives 9 and 0 gives 7. For the stored 99, both the report and
  // the brackets already show 7.
  const Case cases[] = {
      {9, "0\r", 7,
       "Current Normal Color is 9.\r\n" + offer + "New Normal Color[9]>0\r\r\n"
       "\r\nNormal Color is returned to its default value of 7.\r\n"},
      {9, "\r", 9,
       "Current Normal Color is 9.\r\n" + offer + "New Normal Color[9]>\r\r\n"
       "\r\nNormal Color now set to 9.\r\n"},
      // A stored number that is no colour is taken as the default.
      {99, "13\r", 13,
       "Current Normal Color is 7.\r\n" + offer + "New Normal Color[7]>13\r\r\n"
       "\r\nNormal Color now set to 13.\r\n"},
  };
  for (const Case& c : cases) {
    int16_t field = c.stored;
    FeedCallerInput(c.typed);
    ChangeColour("Normal Color", field, 7);
    EXPECT_EQ(field, c.result) << c.typed;
    EXPECT_EQ(TakeSent(), c.sent) << c.typed;
  }
}

TEST_F(ColourMenuTest, ChangeColourShowsEachPartInItsColourWithAnsi) {
  Session.AnsiOn = true;
  int16_t field = 12;
  FeedCallerInput("10\r");
  ChangeColour("Error Color", field, 12);
  std::string sent = TakeSent();
  EXPECT_TRUE(sent.starts_with(Esc("[0;31;1m") + "Current Error Color is 12.\r\n" +
                               Esc("[0;40;37m") +
                               "Only colors from 1 to 15 are allowed, 0 resets to: " +
                               Esc("[0;31;1m") + "12 (default Error Color)\r\n"))
      << sent;
  // The confirmation comes in the colour just chosen, 10, and no longer in the old 12 that the
  // opening line used.
  EXPECT_TRUE(sent.ends_with(Esc("[0;32;1m") + "\r\nError Color now set to 10.\r\n")) << sent;
}

TEST_F(ColourMenuTest, ValuesTableShowsTheSessionsColoursBesideTheDefaults) {
  // The values are stored as error, input, normal, special and highlight, but the table lists them
  // by name. Five different numbers show a mix-up: highlight is second in the table and must show
  // 5.
  Session.Colours = {1, 2, 3, 4, 5};
  ShowColourValues();
  EXPECT_EQ(TakeSent(),
            "\r\n Current color Values:\r\n"
            "  Current          Numeric   Default          Numeric \r\n"
            "--Color Type-------Value-----Color Type-------Value---\r\n"
            "    Error messages   1         Error messages  12\r\n"
            "    Highlight text   5         Highlight text  15\r\n"
            "    Normal text      3         Normal text      7\r\n"
            "    Special text     4         Special text    11\r\n"
            "    User input       2         User input      14\r\n"
            "\r\n");
}

}  // namespace
