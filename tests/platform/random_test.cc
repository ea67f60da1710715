/*
 * Checks that one seed always gives RandomBelow the same sequence, that results stay from 0 to the
 * bound less one, and that a bound of 1 advances the generator too.
 */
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
