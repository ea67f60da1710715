// Menus built from tables and run by the one loop: the letters and the text
// come from the rows, the first row of a letter runs, and the caller's
// letters are back however the menu is left.
#include <stdexcept>
#include <string>

#include "door/menu.h"
#include "door/prompts.h"
#include "door/text_format.h"
#include "tests/door/door_test_support.h"

namespace {

struct Visit {
  std::string ran;
  int shown = 0;
};

using Row = MenuCommand<Visit>;

MenuNext Note(Visit& visit, const char* what) {
  visit.ran += what;
  return MenuNext::Stay;
}

const Row kRows[] = {
    {.Line = "  --<Test Menu>--"},
    {.Letter = 'A', .Run = [](Visit& v) { return Note(v, "A"); }, .Line = "A - <A>dd"},
    {.Letter = 'B', .Run = [](Visit& v) { return Note(v, "B"); }, .Line = "B - <B>ack"},
    // A second A is listed but never runs; K is accepted, runs nothing and
    // is not listed.
    {.Letter = 'A', .Run = [](Visit& v) { return Note(v, "second A"); }, .Line = "A - <A>gain"},
    {.Letter = 'K'},
    {.Letter = 'Q', .Run = [](Visit&) { return MenuNext::Leave; }, .Line = "Q - <Q>uit"},
    {.Letter = 'T', .Run = [](Visit&) -> MenuNext { throw std::runtime_error("gone"); }},
};

class MenuRecipeTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    InstallCommands(MakeCharSet("HLZ"), 'H');
  }

  std::string Run(const Menu<Visit>& menu, const std::string& typed) {
    Session.StackedInput = typed;
    RunMenu(menu, visit);
    return TakeSent();
  }

  void ExpectCallersLettersBack() {
    EXPECT_EQ(Session.CommandSet, MakeCharSet("HLZ"));
    EXPECT_EQ(Session.CommandList, "<-[H],L,Z->");
  }

  Visit visit;
};

TEST_F(MenuRecipeTest, TheTableGivesTheLettersTheTextAndTheActions) {
  const Menu<Visit> menu = {.Prompt = "Test", .Default = 'B', .Commands = kRows};
  EXPECT_EQ(MenuLetters<Visit>(kRows), MakeCharSet("ABKQT"));
  const std::string listing = "\r\n  --<Test Menu>--" + Spaces(21) + "A - <A>dd \r\n" +
                              "B - <B>ack" + Spaces(28) + "A - <A>gain \r\n" + "Q - <Q>uit" +
                              Spaces(28) + " \r\n";
  const std::string prompt = " \r\nTest<-A,[B],K,Q,T->?";
  // An empty answer is the default; a letter outside the table is refused.
  TypeWhenAsked("\r");
  TypeWhenAsked("x\r");
  TypeWhenAsked("q\r");
  EXPECT_EQ(Run(menu, "a;k"), listing + prompt + "a\r\n" + listing + prompt + "k\r\n" +
                                  listing + prompt + "\r\r\n" + listing + prompt + "x\r\r\n" +
                                  "\r\nThat input was not a command, please try again!\r\n" +
                                  "\r\nTest<-A,[B],K,Q,T->?q\r\r\n");
  EXPECT_EQ(visit.ran, "AB");
  ExpectCallersLettersBack();
}

TEST_F(MenuRecipeTest, ExpertModeListsNothingButTheShowRoutineStillRuns) {
  Session.ExpertOn = true;
  Menu<Visit> menu = {.Prompt = "Test", .Default = 'Q', .Commands = kRows};
  menu.Show = [](Visit& v) {
    ++v.shown;
    PrintLine("Record " + std::to_string(v.shown));
  };
  const std::string prompt = " \r\nTest<-A,B,K,[Q],T->?";
  EXPECT_EQ(Run(menu, "b;q"), "Record 1\r\n" + prompt + "b\r\nRecord 2\r\n" + prompt + "q\r\n");

  // One line each, in the table's order, when not expert.
  Session.ExpertOn = false;
  menu.Show = nullptr;
  menu.Listing = MenuListing::Lines;
  EXPECT_EQ(Run(menu, "q"),
            "  --<Test Menu>--\r\nA - <A>dd\r\nB - <B>ack\r\nA - <A>gain\r\nQ - <Q>uit\r\n" +
                prompt + "q\r\n");
  menu.Listing = MenuListing::Unlisted;
  EXPECT_EQ(Run(menu, "q"), prompt + "q\r\n");
  ExpectCallersLettersBack();
}

// A routine bound after the tables are built, as the game's hooks are.
void (*late_hook)() = nullptr;
std::string hook_ran;

const Row kStayingRows[] = {
    {.Letter = 'C', .Run = RunAndStay([](Visit& v) { v.ran += "C"; })},
    {.Letter = 'N', .Run = RunAndStay([] { hook_ran += "N"; })},
    {.Letter = 'L', .Run = RunAndStay(&late_hook)},
    {.Letter = 'Q', .Run = [](Visit&) { return MenuNext::Leave; }},
};

TEST_F(MenuRecipeTest, ARowThatStaysRunsARoutineOfTheContextOfNothingOrOfAHookBoundLater) {
  late_hook = [] { hook_ran += "L"; };
  hook_ran.clear();
  const Menu<Visit> menu = {
      .Prompt = "Test", .Default = 'Q', .Commands = kStayingRows, .Listing = MenuListing::Unlisted};
  Run(menu, "c;l;n;c;q");
  EXPECT_EQ(visit.ran, "CC");
  EXPECT_EQ(hook_ran, "LN");
}

TEST_F(MenuRecipeTest, TheCallersLettersComeBackWhenACommandEndsTheWayOut) {
  const Menu<Visit> menu = {.Prompt = "Test", .Default = 'Q', .Commands = kRows};
  Session.StackedInput = "t";
  EXPECT_THROW(RunMenu(menu, visit), std::runtime_error);
  ExpectCallersLettersBack();
}

// An inner menu leaves the letters with the default H; an outer menu whose
// default is another installs its own before every prompt.
struct Nest {
  std::string prompts;
};

const MenuCommand<Nest> kInner[] = {
    {.Letter = 'Q', .Run = [](Nest&) { return MenuNext::Leave; }},
};

const MenuCommand<Nest> kOuter[] = {
    {.Letter = 'I',
     .Run = [](Nest& n) {
       RunMenu(Menu<Nest>{.Prompt = "In", .Default = 'Q', .Commands = kInner}, n);
       n.prompts += Session.CommandList + " ";
       return MenuNext::Stay;
     }},
    {.Letter = 'Q', .Run = [](Nest&) { return MenuNext::Leave; }},
};

TEST_F(MenuRecipeTest, AMenuThatRunsMenusInstallsItsLettersAgainWhenAsked) {
  for (bool every_prompt : {false, true}) {
    Nest nest;
    const Menu<Nest> outer = {.Prompt = "Out",
                              .Default = 'Q',
                              .Commands = kOuter,
                              .Listing = MenuListing::Unlisted,
                              .InstallEveryPrompt = every_prompt};
    Session.StackedInput = "i;q;q";
    RunMenu(outer, nest);
    const std::string sent = TakeSent();
    EXPECT_EQ(nest.prompts, "<-I,Q-> ");
    EXPECT_TRUE(sent.ends_with(every_prompt ? "Out<-I,[Q]->?q\r\n" : "Out<-I,Q->?q\r\n")) << sent;
    ExpectCallersLettersBack();
  }
}

}  // namespace
