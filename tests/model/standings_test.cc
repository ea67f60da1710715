#include "model_door/standings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/data_base.h"
#include "model/game_parameters.h"
#include "tests/door/door_test_support.h"

namespace {

const char* const kAlpha = "       3        120      25    Alpha                                     1";
const char* const kGamma = "*      0          0       0    Gamma                                     3";
const char* const kDelta = "$     10        900      80    Delta                                     4";
const char* const kHeader =
    " Planets      Ships   Daily  \r\n"
    "---Owned------Avail----Prod--Name----------------------------------------ID-\r\n";

class StandingsTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    Recorder.hang_up_when_input_ends = false;
    Parameters = GameParameters{};
    Parameters.NumEmp = 4;
    GameDay = 12;
    CurrentEmpire = 0;
    Empires = {};
    Play(1, "Alpha", 3, 120, 25);
    Play(3, "Gamma", 0, 0, 0).Dead = true;
    Play(4, "Delta", 10, 900, 80).Winner = true;
    // By ships, production and planets; slot 2 is free.
    const int16_t orders[4][3] = {{1, 4, 3}, {4, 1, 2}, {3, 3, 4}, {2, 2, 1}};
    for (int k = 1; k <= 4; ++k) {
      EmpireOrder[k] = EmpireSortEntry{static_cast<int16_t>(k), orders[k - 1][0], orders[k - 1][1],
                                       orders[k - 1][2]};
    }
  }
  void TearDown() override { CurrentEmpire = 0; }

  static EmpireRecord& Play(int e, const char* name, int16_t planets, int16_t ships, int16_t prod) {
    EmpireRecord& empire = Empires[e];
    empire.SlotFree = false;
    empire.Name = name;
    empire.PlanetsOwned = planets;
    empire.ShipsAvailable = ships;
    empire.DailyProduction = prod;
    return empire;
  }

  TextWriter file_ = CreateTextWriter("unused.txt");
};

TEST_F(StandingsTest, TheBulletinByProductionIntoAFile) {
  ShowStandings('P', true, file_);
  EXPECT_EQ(file_.text, std::string(" \r\n"
                                    "Player Standings in order of Productivity, Date: 12\r\n") +
                            kHeader + kDelta + "\r\n" + kAlpha + "\r\n" + kGamma + "\r\n" +
                            "*  - Empire has no planets, or ships in flight. So, it is dead. \r\n"
                            "$  - This empire has won the game!!! \r\n");
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(StandingsTest, EachOrderWalksItsWordOfTheSortedList) {
  struct Case {
    char order;
    const char* title;
    std::vector<const char*> rows;
  };
  const Case cases[] = {
      {'I', "ID", {kAlpha, kGamma, kDelta}},
      {'O', "Owned Planets", {kGamma, kDelta, kAlpha}},
      {'P', "Productivity", {kDelta, kAlpha, kGamma}},
      {'S', "Ships at Day Start", {kAlpha, kDelta, kGamma}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    file_.text.clear();
    ShowStandings(c.order, true, file_);
    std::string rows;
    for (const char* row : c.rows) rows += std::string(row) + "\r\n";
    const std::string table =
        std::string(" \r\nPlayer Standings in order of ") + c.title + ", Date: 12\r\n" + kHeader + rows;
    EXPECT_TRUE(file_.text.starts_with(table)) << file_.text;
  }
}

TEST_F(StandingsTest, ToTheCallerInColourWithThePlayerMarked) {
  CurrentEmpire = 1;
  Session.AnsiOn = true;
  ShowStandings('I', false, file_);
  const std::string error = Esc("[0;31;1m"), input = Esc("[0;33;1m"), normal = Esc("[0;37m"),
                    special = Esc("[0;36;1m");
  std::string alpha = kAlpha;
  alpha[1] = '>';
  EXPECT_EQ(TakeSent(), std::string(" \r\nPlayer Standings in order of ID, Date: 12\r\n") + kHeader +
                            input + alpha + "\r\n" + error + kGamma + "\r\n" + special + kDelta + "\r\n" +
                            error + "*  - Empire has no planets, or ships in flight. So, it is dead. \r\n" +
                            special + "$  - This empire has won the game!!! \r\n" + input +
                            " > - This empire is you\r\n" + normal);
}

TEST_F(StandingsTest, AKeyHitEndsTheTableToTheCaller) {
  FeedCallerInput("x");
  ShowStandings('I', false, file_);
  EXPECT_EQ(TakeSent(), std::string(" \r\nPlayer Standings in order of ID, Date: 12\r\n") + kHeader +
                            kAlpha + "\r\n\r\n You Aborted, not all empires seen\r\n\r\n");
  // A key after the last place ends nothing.
  Parameters.NumEmp = 1;
  FeedCallerInput("x");
  ShowStandings('I', false, file_);
  EXPECT_EQ(TakeSent().find("Aborted"), std::string::npos);
  // Into a file the keyboard is not looked at.
  Parameters.NumEmp = 4;
  ShowStandings('I', true, file_);
  EXPECT_EQ(file_.text.find("Aborted"), std::string::npos);
  EXPECT_NE(file_.text.find(kDelta), std::string::npos);
}

TEST_F(StandingsTest, NobodyPlayingAndDeadWinners) {
  Empires[4].Dead = true;  // dead outranks won
  ShowStandings('I', true, file_);
  EXPECT_NE(file_.text.find(std::string("*") + (kDelta + 1)), std::string::npos);
  EXPECT_EQ(file_.text.find("$  - This empire has won"), std::string::npos);

  for (int e = 1; e <= 4; ++e) Empires[e].SlotFree = true;
  file_.text.clear();
  ShowStandings('P', true, file_);
  EXPECT_EQ(file_.text, " \r\n No one is playing yet, so there are no standings\r\n");
}

}  // namespace
