/*
 * Exercises the results file korvar.dat through a batch of appends, loading, visibility and
 * deletion. Appended results wait until CloseResults, which like DeleteSeenResults runs inside
 * InChange here. The sign of an empire number carries the deletion state: a negated side has
 * deleted the result, and the record stays while the other side is still positive.
 */
#include "model/results_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_directory.h"
#include "model/record_file.h"

namespace {

// Equal sides make a reinforcement, different ones a defence that held. Planet and the ship counts
// are fixed, so tests can tell whether they survive a rewrite.
ResultRecord Result(int attacker, int defender, int day = 4) {
  ResultRecord r;
  r.Attacker = static_cast<int16_t>(attacker);
  r.Defender = static_cast<int16_t>(defender);
  r.Planet = "AC";
  r.ArrivingShips = 30;
  r.Outcome = attacker == defender ? kReinforced : kDefenceHeld;
  r.DefendingShips = 20;
  r.ShipsAfter = 5;
  r.Day = static_cast<int16_t>(day);
  return r;
}

Bytes Encode(const std::vector<ResultRecord>& results) {
  Bytes bytes;
  for (const auto& r : results) AppendEncoded(bytes, r);
  return bytes;
}

// Keeps the signs and the file order, so one comparison shows which records remain and who has
// deleted them.
std::vector<std::pair<int, int>> Sides() {
  std::vector<std::pair<int, int>> sides;
  for (const auto& r : LoadAllResults()) sides.emplace_back(r.Attacker, r.Defender);
  return sides;
}

using ResultsFileTest = GameDirectoryTest;

}  // namespace

TEST_F(ResultsFileTest, BatchReachesTheFileAtClose) {
  const Bytes before = Encode({Result(1, 2, 3)});
  Put("korvar.dat", before);
  OpenResults();
  AppendResult(Result(3, 0));
  AppendResult(Result(4, 4));
  // The batch is still open, so the file must hold only what was there before.
  EXPECT_EQ(Get("korvar.dat"), before);
  InChange([&] { CloseResults(); });
  EXPECT_EQ(Get("korvar.dat"), Encode({Result(1, 2, 3), Result(3, 0), Result(4, 4)}));
  EXPECT_EQ(Listing(), "korvar.dat");
}

TEST_F(ResultsFileTest, PartialRecordAtTheEndIsDroppedWhenAppending) {
  Bytes damaged = Encode({Result(1, 2)});
  // Three stray bytes behind one 19-byte record make 22. The new record must start at 19, not at
  // 22, or it and those after it would be read out of step.
  damaged.insert(damaged.end(), {0xFF, 0xFF, 0xFF});
  Put("korvar.dat", damaged);
  EXPECT_EQ(LoadAllResults().size(), 1u);
  OpenResults();
  AppendResult(Result(2, 1));
  InChange([&] { CloseResults(); });
  EXPECT_EQ(Get("korvar.dat"), Encode({Result(1, 2), Result(2, 1)}));
}

TEST_F(ResultsFileTest, MissingResultsFileIsFatalAtOpen) {
  // The exit is tested in a child process, and only its standard error is matched, so the console
  // has to be sent there first.
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        OpenResults();
      },
      ::testing::ExitedWithCode(2), "korvar\\.dat");
}

TEST_F(ResultsFileTest, VisibleToEitherSideUntilDeleted) {
  EXPECT_TRUE(ResultVisibleTo(Result(3, 5), 3));
  EXPECT_TRUE(ResultVisibleTo(Result(3, 5), 5));
  EXPECT_FALSE(ResultVisibleTo(Result(-3, 5), 3));
  EXPECT_FALSE(ResultVisibleTo(Result(3, 5), 4));
}

// Empire 3 attacked 5, attacked an unowned planet, was attacked by 7; 5
// reinforced its own planet. Each deletion negates the deleting side; a
// record goes once neither side is positive.
TEST_F(ResultsFileTest, DeletingSeenResults) {
  const Bytes before = Encode({Result(3, 5), Result(3, 0), Result(5, 5), Result(7, 3)});
  Put("korvar.dat", before);
  Put("korvar.dnw", {});
  // (3,5) becomes (-3,5) and stays for 5; (3,0) becomes (-3,0) and goes, as 0 is not positive;
  // (7,3) becomes (7,-3). The former content ends up in korvar.dnw, replacing the empty file put
  // there.
  InChange([&] { DeleteSeenResults(3); });
  EXPECT_EQ(Sides(), (std::vector<std::pair<int, int>>{{-3, 5}, {5, 5}, {7, -3}}));
  EXPECT_EQ(Get("korvar.dnw"), before);
  EXPECT_EQ(Listing(), "korvar.dat korvar.dnw");
  for (const auto& r : LoadAllResults()) EXPECT_FALSE(ResultVisibleTo(r, 3));

  // (-3,5) now has both sides negative and goes. In (5,5) empire 5 is both sides, so its single
  // deletion removes the record.
  InChange([&] { DeleteSeenResults(5); });
  EXPECT_EQ(Sides(), (std::vector<std::pair<int, int>>{{7, -3}}));
  const auto kept = LoadAllResults();
  EXPECT_EQ(kept[0].Planet, "AC");
  EXPECT_EQ(kept[0].ShipsAfter, 5);

  InChange([&] { DeleteSeenResults(7); });
  EXPECT_EQ(Get("korvar.dat"), Bytes{});
}
