#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, SameSeedSameSequenceAndRange) {
  SeedRandomWith(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(RandomBelow(7));
  SeedRandomWith(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomBelow(7), first[i]);
  std::vector<int> counts(7);
  for (int v : first) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    counts[v]++;
  }
  for (int c : counts) EXPECT_GT(c, 0);
  EXPECT_EQ(RandomBelow(1), 0);
}

TEST(Random, ARangeOfOneStillTakesItsDraw) {
  SeedRandomWith(9);
  RandomBelow(1);
  const int after_one = RandomBelow(1000);
  SeedRandomWith(9);
  // Stands where RandomBelow(1) stood.
  RandomBelow(1000);
  EXPECT_EQ(RandomBelow(1000), after_one);
}

// The draws of a battle and of the plague: every value of a range equally
// often (a chi-square far beyond chance would show a biased reduction), and
// the largest range the game can ask for stays inside it.
TEST(Random, DrawsAreUniformOverTheRange) {
  SeedRandomWith(20261231);
  constexpr int kRange = 100;
  constexpr int kDraws = 200000;
  std::vector<int> counts(kRange);
  for (int i = 0; i < kDraws; ++i) counts[RandomBelow(kRange)]++;
  const double expected = static_cast<double>(kDraws) / kRange;
  double chi_square = 0;
  for (int c : counts) chi_square += (c - expected) * (c - expected) / expected;
  // 99 degrees of freedom: mean 99, and above 160 less than once in 10,000.
  EXPECT_LT(chi_square, 160.0);
  for (int i = 0; i < 1000; ++i) {
    const int v = RandomBelow(2147483647);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 2147483647);
  }
}
