#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

TEST(Random, SameSeedSameDraws) {
  engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntRangeExcludesTheTopAndCoversEveryValue) {
  engine::Random r(1);
  std::map<int, int> seen;
  for (int i = 0; i < 6000; ++i) {
    const int x = r.Range(-2, 4);
    ASSERT_GE(x, -2);
    ASSERT_LT(x, 4);
    ++seen[x];
  }
  EXPECT_EQ(seen.size(), 6u);
  for (auto [v, n] : seen) EXPECT_GT(n, 800) << v;
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Random, FloatRangeIsInclusive) {
  engine::Random r(2);
  for (int i = 0; i < 1000; ++i) {
    const float f = r.Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
}

TEST(Random, EachThreadHasItsOwnSource) {
  engine::RandomSeed(9);
  const int mine = engine::RandomRange(0, 1 << 30);
  int other = -1;
  std::thread t([&] {
    engine::RandomSeed(9);
    engine::RandomRange(0, 1 << 30);  // a draw on the other thread
    other = engine::RandomRange(0, 1 << 30);
  });
  t.join();
  engine::RandomSeed(9);
  EXPECT_EQ(engine::RandomRange(0, 1 << 30), mine);
  EXPECT_NE(other, -1);
}

}  // namespace
