// The planet and name prompts, asked of a caller on the recording driver
// (and, for the name's line, of the sysop at the local keyboard).
#include "model_door/planet_prompts.h"

#include <stdexcept>
#include <string>

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/line_input.h"
#include "model/game_parameters.h"
#include "tests/door/door_test_support.h"

namespace {

// Gives the prompts a game of 50 planets. Ids count in letters, so BX is 26 + 24 = 50 and BY would
// already be outside.
class PlanetPromptsTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    Parameters = GameParameters{};
    Parameters.NumPlan = 50;  // AA..BX
  }
  void TearDown() override { Parameters = GameParameters{}; }
};

const std::string kRejectPlanet = "\r\nThat input was not A Planet, please try again!\r\n\r\n";

// An empty text passes because it has no character that is not a blank. A tab does not count as a
// blank.
TEST_F(PlanetPromptsTest, BlankIsEveryCharacterABlank) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank(std::string(40, ' ')));
  EXPECT_FALSE(IsBlank("   x "));
  EXPECT_FALSE(IsBlank("\t"));
}

TEST_F(PlanetPromptsTest, AnswersThatNameAPlanet) {
  struct Case {
    const char* typed;
    const char* want;
  } cases[] = {
      {"bx\r", "BX"},      // planet 50, the last
      {"aA\r", "AA"},
      {"Bk12\r", "BK"},    // only the first two characters count
      {" ;ad, \r", "AD"},  // separators around the answer
  };
  for (const Case& c : cases) {
    // A fresh driver for every answer, so that input left over from one case cannot answer the
    // next.
    InstallRecordingDriver();
    TypeWhenAsked(c.typed);
    EXPECT_EQ(AskPlanet("From Planet", "AA", DefaultsShown), c.want) << c.typed;
    EXPECT_TRUE(Recorder.typed.empty()) << c.typed;
  }
}

TEST_F(PlanetPromptsTest, AnswersThatNameNoPlanetAreRejected) {
  // BZ would be planet 52 of 50 and ZZ lies further out still; the others lack two letters.
  for (const char* typed : {"bz\r", "a\r", "a1\r", "99\r", "zz\r"}) {
    InstallRecordingDriver();
    TypeWhenAsked(typed);
    TypeWhenAsked("ab\r");
    EXPECT_EQ(AskPlanet("To Planet", "AA", DefaultsHidden), "AB") << typed;
    EXPECT_EQ(TakeSent(), "To Planet>" + std::string(typed) + "\r\n" + kRejectPlanet +
                              "To Planet>ab\r\r\n")
        << typed;
  }
}

TEST_F(PlanetPromptsTest, RejectedPlanetDiscardsWhatWasTypedAhead) {
  // The first part is rejected, and ";ab;30" is shown and dropped with it. AB would be a valid
  // planet, but it was meant to follow the first answer, so the prompt waits for new input.
  FeedCallerInput("bz;ab;30\r");
  TypeWhenAsked("ac\r");
  EXPECT_EQ(AskPlanet("Planet Edit", "AA", DefaultsHidden), "AC");
  EXPECT_EQ(TakeSent(), "Planet Edit>bz;ab;30\r\r\n" + kRejectPlanet +
                            "Stacked inputs were: ;ab;30\r\n\r\nPlanet Edit>ac\r\r\n");
  EXPECT_EQ(Session.StackedInput, "");
}

TEST_F(PlanetPromptsTest, EmptyAnswerTakesTheDefaultOnlyWhenShown) {
  TypeWhenAsked("\r");
  EXPECT_EQ(AskPlanet("Launch from", "AC", DefaultsShown), "AC");
  EXPECT_EQ(TakeSent(), "Launch from[AC]>\r\r\n");

  TypeWhenAsked("\r");
  TypeWhenAsked("af\r");
  // A hidden default is never taken: Enter alone brings "Well?..." and the question again, without
  // the rejection text.
  EXPECT_EQ(AskPlanet("Planet Edit", "AC", DefaultsHidden), "AF");
  EXPECT_EQ(TakeSent(), "Planet Edit>\r\r\nWell?... Planet Edit>af\r\r\n");
}

const char kAskEmpire[] = "Please input the name of your new Empire. (40 char max)\r\n>";

TEST_F(PlanetPromptsTest, NameIsKeptAsTypedOnceConfirmed) {
  // Unlike a planet's answer, a name is not split at the comma and keeps its outer blanks.
  TypeWhenAsked("  The Iron Fist, 2nd  \r");
  TypeWhenAsked("y\r");
  std::string name = "old";
  AskName("Empire", name);
  EXPECT_EQ(name, "  The Iron Fist, 2nd  ");
  EXPECT_EQ(TakeSent(), std::string(kAskEmpire) + "  The Iron Fist, 2nd  \r\r\n" +
                            "\"  The Iron Fist, 2nd  \" <Y/[N]> y\r\r\n");
  EXPECT_EQ(Session.PromptText, "\"  The Iron Fist, 2nd  \" <Y/[N]> ");
}

TEST_F(PlanetPromptsTest, ControlCodesInANameAreStoredAsBlanks) {
  // A tab and XOFF reach every caller who lists the empires.
  TypeWhenAsked("Iron\tFist\x13!\r");
  TypeWhenAsked("y\r");
  std::string name;
  AskName("Empire", name);
  EXPECT_EQ(name, "Iron Fist !");
}

TEST_F(PlanetPromptsTest, LongNameIsCutTo40Characters) {
  const std::string typed = "Galactic Federation of Independent Worlds!!";  // 43
  const std::string long_name = typed + "ab";                                 // 45
  TypeWhenAsked(long_name + "\r");
  TypeWhenAsked("y\r");
  std::string name;
  AskName("Empire", name);
  // The 40 characters end in "World". The echo still shows all 45, because the cut comes after the
  // line is entered, and the caller confirms the shortened name.
  EXPECT_EQ(name, long_name.substr(0, 40));
  EXPECT_EQ(TakeSent(), std::string(kAskEmpire) + long_name +
                            "\r\r\n"
                            "\r\nI told you... 40 chars! So I Truncated It... Sue Me!!!\r\n\r\n"
                            "\"" + long_name.substr(0, 40) + "\" <Y/[N]> y\r\r\n");
}

TEST_F(PlanetPromptsTest, BlankOrRefusedNameIsAskedAgain) {
  // Three rounds: a blank name is turned down without a confirmation, Eden is refused by Enter
  // alone, and Avalon is taken with "yes".
  TypeWhenAsked("     \r");
  TypeWhenAsked("Eden\r");
  TypeWhenAsked("\r");  // the default is no
  TypeWhenAsked("Avalon\r");
  TypeWhenAsked("yes\r");
  std::string name = "Home";
  AskName("Home Planet", name);
  EXPECT_EQ(name, "Avalon");
  const std::string ask = "Please input the name of your new Home Planet. (40 char max)\r\n>";
  EXPECT_EQ(TakeSent(),
            ask + "     \r\r\n"
                  "\r\nError, name of Home Planet must contain at least 1 non blank char\r\n\r\n" +
                ask + "Eden\r\r\n\"Eden\" <Y/[N]> \r\r\n"
                      "\r\n Gee, I am sorry you don't like it! Ok, try again, then...\r\n\r\n" +
                ask + "Avalon\r\r\n\"Avalon\" <Y/[N]> yes\r\r\n");
}

TEST_F(PlanetPromptsTest, AnswersTypedAheadAreShownAndDiscarded) {
  FeedCallerInput("a;Bold Ones\r");
  TypeWhenAsked("Bold Ones\r");
  TypeWhenAsked("y\r");
  std::string answer;
  bool took_default = false;
  // Takes "a" and leaves ";Bold Ones" stacked. AskName must not use that as the name, so it shows
  // and flushes it, and the name is typed anew.
  GetAnswer(answer, DefaultsShown, took_default);  // the command that asks for the name
  TakeSent();
  std::string name;
  AskName("Empire Name", name);
  EXPECT_EQ(name, "Bold Ones");
  EXPECT_EQ(TakeSent(),
            " flushing stack...\r\n Stack:;Bold Ones\r\n"
            "Please input the name of your new Empire Name. (40 char max)\r\n>"
            "Bold Ones\r\r\n\"Bold Ones\" <Y/[N]> y\r\r\n");
  EXPECT_EQ(Session.PromptText, "\"Bold Ones\" <Y/[N]> ");
}

TEST_F(PlanetPromptsTest, NameStaysUntilConfirmed) {
  TypeWhenAsked("Nobody's Land\r");  // then the caller hangs up at the question
  std::string name = "Star League";
  // AskName changes its argument only after a yes, so the exception leaves the old name in place.
  // LocalOutput keeps the console text out of the test's own output.
  LocalOutput([&] { EXPECT_THROW(AskName("Empire", name), std::runtime_error); });
  EXPECT_EQ(name, "Star League");
}

TEST_F(PlanetPromptsTest, LocalNameIsOneWholeLineFromTheKeyboard) {
  Settings.LocalMode = true;
  // The semicolon stays part of the name, and the y queued behind the first Enter answers the
  // confirmation.
  FeedLocalKeys("Ann; the Admiral\ry\r");
  std::string name;
  std::string local = LocalOutput([&] { AskName("Real Name", name); });
  EXPECT_EQ(name, "Ann; the Admiral");
  EXPECT_EQ(local,
            "Please input the name of your new Real Name. (40 char max)\r\n"
            ">Ann; the Admiral\r\n\"Ann; the Admiral\" <Y/[N]> y\r\r\n");
  // In local mode nothing goes out to the caller's side.
  EXPECT_EQ(TakeSent(), "");
}

}  // namespace
