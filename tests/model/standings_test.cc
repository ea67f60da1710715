/*
 * Checks the standings table, both as a bulletin collected in a TextWriter and as output sent to
 * the caller. The fixture sets up a small game in the global state: a living, a dead and a winning
 * empire, a free slot and a prepared sort list. ShowStandings takes its order of rows from that
 * list and its ship counts from the empires plus the orders file, so tests change these inputs and
 * compare the exact text. Colour, the player's own mark and the abort by a key belong to the
 * caller's output.
 */
#include "model_door/standings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/data_base.h"
#include "model/file_names.h"
#include "model/game_parameters.h"
#include "model/orders_file.h"
#include "model/record_file.h"
#include "tests/door/door_test_support.h"
#include "tests/harness/scratch_files.h"

namespace {

// The first column is for the dead or winner mark, the second for the mark of the player's own
// row. The ships are those at day start, so these rows also hold in tests where fleets were
// launched since.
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
    // The ships shown come from the orders file as well: none in flight.
    previous_ = std::filesystem::current_path();
    // The orders file is opened by a relative name, so the working directory must be the scratch
    // one before WriteOrders runs. It belongs to the whole process, which is why TearDown puts it
    // back.
    std::filesystem::current_path(dir_.path);
    FileNames = GameFileNames{};
    SetFileNames();
    WriteOrders({});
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
  void TearDown() override {
    CurrentEmpire = 0;
    std::filesystem::current_path(previous_);
  }

  // Replaces the whole orders file; an empty vector leaves a file without records.
  static void WriteOrders(const std::vector<OrderRecord>& orders) {
    Bytes bytes;
    for (const OrderRecord& order : orders) AppendEncoded(bytes, order);
    WriteFixture(FileNames.OrderFileName, std::string(bytes.begin(), bytes.end()));
  }

  // A fleet with days_left equal to travel_days has not moved yet, so it was launched since the
  // last game day. A smaller days_left means an earlier launch.
  static OrderRecord Fleet(int16_t owner, int16_t ships, int16_t days_left, int16_t travel_days) {
    OrderRecord order;
    order.FleetOwner = owner;
    order.From = "AA";
    order.To = "AB";
    order.FleetShips = ships;
    order.DaysLeft = days_left;
    order.TravelDays = travel_days;
    return order;
  }

  // Takes the slot into play and returns the empire itself, so that a test can set one more field,
  // such as Dead or DayJoined, in the same statement.
  static EmpireRecord& Play(int e, const char* name, int16_t planets, int16_t ships, int16_t prod) {
    EmpireRecord& empire = Empires[e];
    empire.SlotFree = false;
    empire.Name = name;
    empire.PlanetsOwned = planets;
    empire.ShipsAvailable = ships;
    empire.DailyProduction = prod;
    return empire;
  }

  ScratchDirectory dir_;
  std::filesystem::path previous_;
  // Tests read the output from the writer's text member, not from a file on disk.
  TextWriter file_ = CreateTextWriter("unused.txt");
};

TEST_F(StandingsTest, TheBulletinByProductionIntoAFile) {
  ShowStandings('P', true, file_);
  EXPECT_EQ(file_.text, std::string(" \r\n"
                                    "Player Standings in order of Productivity, Date: 12\r\n") +
                            kHeader + kDelta + "\r\n" + kAlpha + "\r\n" + kGamma + "\r\n" +
                            "*  - Empire has no planets, or ships in flight. So, it is dead. \r\n"
                            "$  - This empire has won the game!!! \r\n");
  // A bulletin must not reach the caller as well.
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(StandingsTest, EachOrderWalksItsWordOfTheSortedList) {
  struct Case {
    char order;
    const char* title;
    std::vector<const char*> rows;
  };
  // The free slot 2 is in every sort column but gets no row, so three rows are expected from four
  // places.
  const Case cases[] = {
      {'I', "ID", {kAlpha, kGamma, kDelta}},
      {'O', "Owned Planets", {kGamma, kDelta, kAlpha}},
      {'P', "Productivity", {kDelta, kAlpha, kGamma}},
      {'S', "Ships at Day Start", {kAlpha, kDelta, kGamma}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    // Output is added to the text already there, so each round has to start empty.
    file_.text.clear();
    ShowStandings(c.order, true, file_);
    std::string rows;
    for (const char* row : c.rows) rows += std::string(row) + "\r\n";
    const std::string table =
        std::string(" \r\nPlayer Standings in order of ") + c.title + ", Date: 12\r\n" + kHeader + rows;
    // Only the beginning is compared, as the explanations of the marks follow the rows.
    EXPECT_TRUE(file_.text.starts_with(table)) << file_.text;
  }
}

// Launches since the game day lowered ShipsAvailable; every table shows the
// game day's ships, so that the table by ships stays in its order and nobody
// sees a rival's launches of today.
TEST_F(StandingsTest, ShipsAsTheGameDayLeftThemInEveryOrder) {
  Empires[1].ShipsAvailable = 70;   // launched 30 + 20 today
  Empires[4].ShipsAvailable = 850;  // launched 50 today
  // Only fleets with days_left equal to travel_days are added back: 70 + 30 + 20 = 120 for Alpha
  // and 850 + 50 = 900 for Delta. Counting the older fleets would give 219 and 907. Owner 9 is
  // above NumEmp and must not disturb the totals.
  WriteOrders({Fleet(1, 30, 2, 2), Fleet(4, 50, 1, 1), Fleet(1, 20, 3, 3),
               Fleet(1, 99, 1, 2), Fleet(4, 7, 2, 5),  // launched before the game day
               Fleet(9, 500, 1, 1)});                  // no empire of this game
  const ShipsByEmpire ships = DayStartShips(LoadAllOrders());
  EXPECT_EQ(ships[1], 120);
  EXPECT_EQ(ships[3], 0);
  EXPECT_EQ(ships[4], 900);
  for (char order : {'I', 'O', 'P', 'S'}) {
    SCOPED_TRACE(order);
    file_.text.clear();
    ShowStandings(order, true, file_);
    EXPECT_NE(file_.text.find(kAlpha), std::string::npos) << file_.text;
    EXPECT_NE(file_.text.find(kDelta), std::string::npos) << file_.text;
  }
}

// A newcomer's slot was sorted as a free one; by ships he takes his place.
TEST_F(StandingsTest, ANewcomerOfTodayTakesHisPlaceByShips) {
  // DayJoined equal to GameDay is what marks a newcomer. The list alone gives 4, 1, 3, 2; with 100
  // ships Beta moves between Alpha's 120 and Gamma's 0, giving 4, 1, 2, 3. The order by ID needs
  // no such move.
  Play(2, "Beta", 1, 100, 10).DayJoined = GameDay;
  EmpireOrder[1].ByShips = 4;  // Delta 900, Alpha 120, Gamma 0, the free slot
  EmpireOrder[2].ByShips = 1;
  EmpireOrder[3].ByShips = 3;
  EmpireOrder[4].ByShips = 2;
  EXPECT_EQ(StandingsPlaces('S', DayStartShips({})), (std::vector<int>{4, 1, 2, 3}));
  EXPECT_EQ(StandingsPlaces('I', DayStartShips({})), (std::vector<int>{1, 2, 3, 4}));
  Empires[2].DayJoined = GameDay - 1;  // sorted by the game day: its place stands
  EXPECT_EQ(StandingsPlaces('S', DayStartShips({})), (std::vector<int>{4, 1, 3, 2}));
}

TEST_F(StandingsTest, ToTheCallerInColourWithThePlayerMarked) {
  CurrentEmpire = 1;
  Session.AnsiOn = true;
  ShowStandings('I', false, file_);
  const std::string error = Esc("[0;31;1m"), input = Esc("[0;33;1m"), normal = Esc("[0;37m"),
                    special = Esc("[0;36;1m");
  std::string alpha = kAlpha;
  // Only the second column changes; the first stays free for '*' or '$', so a player's row can
  // carry both marks.
  alpha[1] = '>';
  // The colour goes by row: the player's own, the dead and the winner each have one, and the
  // explanation of a mark repeats the colour of its row. Normal colour is restored at the end so
  // that later output is not tinted.
  EXPECT_EQ(TakeSent(), std::string(" \r\nPlayer Standings in order of ID, Date: 12\r\n") + kHeader +
                            input + alpha + "\r\n" + error + kGamma + "\r\n" + special + kDelta + "\r\n" +
                            error + "*  - Empire has no planets, or ships in flight. So, it is dead. \r\n" +
                            special + "$  - This empire has won the game!!! \r\n" + input +
                            " > - This empire is you\r\n" + normal);
}

TEST_F(StandingsTest, AKeyHitEndsTheTableToTheCaller) {
  // The waiting key is noticed after the first row, so Alpha is still shown, and the abort notice
  // takes the place of the remaining rows and the explanations.
  FeedCallerInput("x");
  ShowStandings('I', false, file_);
  EXPECT_EQ(TakeSent(), std::string(" \r\nPlayer Standings in order of ID, Date: 12\r\n") + kHeader +
                            kAlpha + "\r\n\r\n You Aborted, not all empires seen\r\n\r\n");
  // A key after the last place ends nothing.
  Parameters.NumEmp = 1;
  // With NumEmp at 1 Alpha is the first and the last place, so no row is left for the key to cut
  // off.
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
  // kDelta + 1 skips the row's leading '$', so the expected row is Delta's with '*' in its place.
  EXPECT_NE(file_.text.find(std::string("*") + (kDelta + 1)), std::string::npos);
  // An explanation is printed only when a row carries its mark. Delta was the only winner, so the
  // line for '$' disappears with it.
  EXPECT_EQ(file_.text.find("$  - This empire has won"), std::string::npos);

  // With every slot free, one message replaces the title, the header and the rows.
  for (int e = 1; e <= 4; ++e) Empires[e].SlotFree = true;
  file_.text.clear();
  ShowStandings('P', true, file_);
  EXPECT_EQ(file_.text, " \r\n No one is playing yet, so there are no standings\r\n");
}

}  // namespace
