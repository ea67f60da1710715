// gameplay in local mode: whole calls of a known player, exact line by line,
// and the data bases on disk afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/gameplay_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// A prompt and the answer typed at it, as the local screen shows them.
std::string Typed(const std::string& prompt, const std::string& answer) {
  return prompt + answer + "\r";
}
// The echoed Enter leaves one CR at the end of the line where it was typed. Answers queued behind
// it with semicolons are printed without a CR, which is why some prompts below use Typed and
// others are plain strings.
std::string Command(const std::string& answer) { return Typed(kMainPrompt, answer); }

// The call's lines from the first main menu prompt to the farewell, one
// text for a readable difference.
std::string MainMenuPart(const ProgramRun& run) {
  return Joined(LinesFrom(MaskClock(run.out), kMainPrompt));
}

// The scripts given to KnownPlayerCall hold no quit of their own, yet the calls end with these
// lines, so the expected texts have to append them.
const Lines kQuit = {Command("q"), Typed("\"I Really want to Quit\" <Y/[N]> ", "y"),
                     "Thank you for playing Korvane", "", "Returning to Test BBS system"};

// Takes the first list by value, so shared constants such as kMainMenuListing are not changed and
// calls can be nested.
Lines Then(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

TEST(GameplaySession, LaunchesAndTravelTimesThenTheQuitSavesBothDataBases) {
  GameplayGame game;
  // Set before Write, so that the fleet leaving AB is contaminated and brings up the warning.
  game.planets[1].Plagued = true;  // AB
  game.Write();
  ProgramRun run = game.Play(KnownPlayerCall({
      {"Main command", "l;aa;ad;20\r"},  // typed ahead
      {"Main command", "l\r"},
      {"From?", "ah\r"},  // Rita's
      {"Main command", "l;ab\r"},
      {"To  ?", "ab\r"},  // to itself
      {"aborts", "8\r"},  // AB has 7
      {"aborts", "7\r"},  // all of them
      {"Main command", "l;aa;aa;1\r"},
      {"Main command", "t;aa;ab;t;aa;ac;t;aa;ad;t;aa;ae;t;aa;af\r"},
      {"Main command", "l;aa;ab;0\r"},
  }));
  EXPECT_EQ(run.exit_code, 0);
  // The values in brackets trace what the program remembers. Launch and travel share them: the
  // journeys end at AF, and the next launch offers AF as its target. A refused entry is not kept:
  // after AH the source offered is still AA, and after the 8 that AB cannot supply the quantity
  // offered is still 20. A launch to the same planet still takes one day.
  const Lines expected = Then(
      {
          Command("l;aa;ad;20"),
          "",
          "Launch From?[AA]>aa",
          "Launch To  ?[AA]>ad",
          "Qty,0 aborts[1]>20",
          "launching 20 ships from AA to AD",
          "They will arrive in 2 Days.",
          " ",
          Command("l"),
          "",
          Typed("Launch From?[AA]>", "ah"),
          "",
          "That input was not one of your planets, please try again!",
          "",
          " ",
          Command("l;ab"),
          "",
          "Launch From?[AA]>ab",
          Typed("Launch To  ?[AD]>", "ab"),
          Typed("Qty,0 aborts[20]>", "8"),
          "",
          "Sorry, AB only has 7 ships.",
          "",
          Typed("Qty,0 aborts[20]>", "7"),
          "launching 7 ships from AB to AB",
          "They will arrive in 1 Day.",
          " Plague Warning!!!! ",
          " Ship Contamination Procedures are in effect!!",
          " ",
          Command("l;aa;aa;1"),
          "",
          "Launch From?[AB]>aa",
          "Launch To  ?[AB]>aa",
          "Qty,0 aborts[7]>1",
          "launching 1 ship from AA to AA",
          "It will arrive in 1 Day.",
          " ",
          // DistanceMul 7: 3, 5, 10, 16 and 17 apart.
          Command("t;aa;ab;t;aa;ac;t;aa;ad;t;aa;ae;t;aa;af"),
          "",
          "Travel time between 2 planets..",
          "Start Planet[AA]>aa",
          "End   Planet[AA]>ab",
          "Journey from AA to AB takes 1 Day.",
          " ",
          kMainPrompt + std::string("t"),
          "",
          "Travel time between 2 planets..",
          "Start Planet[AA]>aa",
          "End   Planet[AB]>ac",
          "Journey from AA to AC takes 1 Day.",
          " ",
          kMainPrompt + std::string("t"),
          "",
          "Travel time between 2 planets..",
          "Start Planet[AA]>aa",
          "End   Planet[AC]>ad",
          "Journey from AA to AD takes 2 Days.",
          " ",
          kMainPrompt + std::string("t"),
          "",
          "Travel time between 2 planets..",
          "Start Planet[AA]>aa",
          "End   Planet[AD]>ae",
          "Journey from AA to AE takes 2 Days.",
          " ",
          kMainPrompt + std::string("t"),
          "",
          "Travel time between 2 planets..",
          "Start Planet[AA]>aa",
          "End   Planet[AE]>af",
          "Journey from AA to AF takes 3 Days.",
          " ",
          Command("l;aa;ab;0"),
          "",
          "Launch From?[AA]>aa",
          "Launch To  ?[AF]>ab",
          "Qty,0 aborts[1]>0",
          "Aborted...",
          " ",
      },
      kQuit);
  EXPECT_EQ(MainMenuPart(run), Joined(expected)) << run.out;

  // Each fleet in the orders file once, in launch order.
  const std::vector<OrderRecord> orders = game.SavedOrders();
  // The refused source AH, the refused 8 ships and the quantity 0 must leave no order behind. The
  // size is asserted first because the loop indexes fleets by it.
  ASSERT_EQ(orders.size(), 3u);
  struct Fleet {
    const char* from;
    const char* to;
    int16_t ships, days;
    bool contaminated;
  } fleets[] = {{"AA", "AD", 20, 2, false}, {"AB", "AB", 7, 1, true}, {"AA", "AA", 1, 1, false}};
  for (size_t k = 0; k < orders.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(orders[k].FleetOwner, 1);
    EXPECT_EQ(orders[k].From, fleets[k].from);
    EXPECT_EQ(orders[k].To, fleets[k].to);
    EXPECT_EQ(orders[k].FleetShips, fleets[k].ships);
    // No game day passes during the call, so the days left still equal the whole journey.
    EXPECT_EQ(orders[k].DaysLeft, fleets[k].days);
    EXPECT_EQ(orders[k].TravelDays, fleets[k].days);
    EXPECT_EQ(orders[k].Contaminated, fleets[k].contaminated);
  }

  // The data bases as the call left them; nothing else changed.
  std::vector<PlanetRecord> planets = game.planets;
  // Ships leave their planet at launch even when it is also the target: AA keeps 60 - 20 - 1 = 39,
  // and AB, sending 7 to itself, is empty until they return.
  planets[0].Ships = 60 - 20 - 1;
  planets[1].Ships = 0;
  std::vector<EmpireRecord> empires = game.empires;
  // The three fleets take 20 + 7 + 1 = 28 ships, and ships in flight do not count as available.
  empires[0].ShipsAvailable = 67 - 28;
  empires[0].LastDayOn = 5;
  const std::vector<PlanetRecord> saved_planets = game.SavedPlanets();
  ASSERT_EQ(saved_planets.size(), planets.size());
  for (size_t k = 0; k < planets.size(); ++k) {
    SCOPED_TRACE(planets[k].Id);
    // Compared one record at a time, so that the trace names the planet that differs.
    EXPECT_EQ(EncodeRecords(std::vector{saved_planets[k]}), EncodeRecords(std::vector{planets[k]}));
  }
  const std::vector<EmpireRecord> saved_empires = game.SavedEmpires();
  ASSERT_EQ(saved_empires.size(), empires.size());
  for (size_t k = 0; k < empires.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(EncodeRecords(std::vector{saved_empires[k]}), EncodeRecords(std::vector{empires[k]}));
  }
  // The two figures agree because AB is empty: 67 - 28 for the empire and 60 - 21 for AA are the
  // same 39 ships.
  EXPECT_EQ(saved_empires[0].ShipsAvailable, 39);
  EXPECT_EQ(saved_planets[0].Ships, 39);
}

TEST(GameplaySession, APlayerWithoutShipsCannotLaunch) {
  GameplayGame game;
  // These are Joe's only two planets, so he has nothing left to launch.
  game.planets[0].Ships = game.planets[1].Ships = 0;
  game.Recount();
  game.Write();
  ProgramRun run = game.Play(KnownPlayerCall({{"Main command", "l\r"}}));
  // The refusal comes before the Launch From question; the script has no answer for one.
  EXPECT_EQ(MainMenuPart(run),
            Joined(Then({Command("l"), "", "", "you have no ships to Launch!", "", " "}, kQuit)));
}

}  // namespace

namespace {

TEST(GameplaySession, TheSysopsF1EndsTheCallWithBothDataBasesSaved) {
  GameplayGame game;
  game.Write();
  // Uses the log-in steps alone, because the sysop's key ends the call and no quit is typed.
  std::vector<InputStep> steps = KnownPlayerLogIn();
  steps.push_back({"Main command", "x\r"});  // expert mode off, in memory only
  // Sends nothing and only waits: the menu's appearance shows that expert mode is off before F1
  // arrives.
  steps.push_back({"  < Korvane Main Menu >", ""});
  // An escape followed by O and P. The hex escape ends by itself, as O is no hex digit.
  steps.push_back({"Main command", "\x1bOP"});  // F1 from an xterm
  ProgramRun run = game.Play(steps);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find(" \r\n \r\nThe Sysop is returning you to the BBS now.\r\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Data saved after Abnormal Exit! "), std::string::npos) << run.out;
  // The sysop's exit replaces the ordinary farewell.
  EXPECT_EQ(run.out.find("Thank you for playing Korvane"), std::string::npos);
  const EmpireRecord joe = game.SavedEmpires()[0];
  // The record was written with expert mode on, so false on disk shows that the change made during
  // the call was saved on this way out as well.
  EXPECT_FALSE(joe.ExpertMode);
  EXPECT_EQ(joe.LastDayOn, 5);
  EXPECT_EQ(game.SavedPlanets()[0].Ships, 60);
}

}  // namespace

namespace {

TEST(GameplaySession, TheSysopsMessageAndTheSnoopNoteComeFirst) {
  GameplayGame game;
  SetSectionValue(game.section, "SysMsgFile", "sysmsg.txt");
  SetSectionValue(game.section, "SnoopInit", "0");
  game.Write();
  WriteFixture(game.dir.PathOf("sysmsg.txt"), "New rules from Monday.\r\n");
  // The sysop's text ends with a key prompt before the log-in begins, so this step has to stand
  // ahead of the usual ones.
  std::vector<InputStep> steps = {{"continue...", "\r"}};
  // With an empty list the call is just the log-in and the quit.
  const std::vector<InputStep> call = KnownPlayerCall({});
  steps.insert(steps.end(), call.begin(), call.end());
  ProgramRun run = game.Play(steps);
  EXPECT_EQ(run.exit_code, 0);
  // Everything up to the welcome is compared, which fixes the order too: the snoop note first,
  // then the message with its key prompt.
  EXPECT_EQ(run.out.substr(0, run.out.find("Welcome")),
            " This game is running with Snoop turned off initially.\r\n"
            "  (Remember, you can toggle Snoop with F9.)\r\n"
            " \r\n"
            "A message from the Sysop of Test BBS:\r\n"
            "New rules from Monday.\r\n"
            "\r\n"
            "End of text... Press any key to continue...\r\n"
            "\r\n");
}

}  // namespace

namespace {

// The main menu's eighteen lines in two columns, as a player who is not in
// expert mode sees them before every command.
const Lines kMainMenuListing = {
    "",
    "  < Korvane Main Menu >                   Your Choices: ",
    "R - <R>eview Messages and Results     P - List Your <P>lanets ",
    "S - <S>ummary of where you stand      B - <B>rief List of Planets ",
    "O - <O>ther Player standings          T - Travel <T>ime Estimation ",
    "C - <C>ommunicate with other Players  L - <L>aunch Ships ",
    "V - <V>iew Around a Planet            F - Whats in <F>light ",
    "M - Display <M>ap                     X - Toggle Menus (e<X>pert) ",
    "H - Display <H>elp File               A - Toggle <A>NSI setting ",
    "Q - <Q>uit back to BBS system         U - <U>tility Menu ",
    " ",
};

TEST(GameplaySession, WithoutExpertModeTheMainMenuIsListedBeforeEveryCommand) {
  GameplayGame game;
  game.empires[0].ExpertMode = false;
  game.Write();
  ProgramRun run = game.Play(KnownPlayerCall({{"Main command", "t;aa;ab\r"}}));
  EXPECT_EQ(run.exit_code, 0);
  // Starts one prompt earlier than MainMenuPart, which would cut off the first listing because
  // that is printed above the first main prompt.
  const std::string review = "\"Review messages\" <[Y]/N> ";
  Lines expected = Then({Typed(review, "n")}, kMainMenuListing);
  expected = Then(expected, {Command("t;aa;ab"), "", "Travel time between 2 planets..",
                             "Start Planet[AA]>aa", "End   Planet[AA]>ab",
                             "Journey from AA to AB takes 1 Day."});
  // Two commands are typed, T and the closing Q, so the listing is expected twice. Its last line,
  // a single blank, is the one that separates commands in expert mode.
  expected = Then(Then(expected, kMainMenuListing), kQuit);
  EXPECT_EQ(Joined(LinesFrom(run.out, review)), Joined(expected));
}

}  // namespace
