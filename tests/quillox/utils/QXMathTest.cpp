/*
 * Checks digit counting, the conversion between angles and points, and seeded random numbers in
 * QXMath. The random test swaps in its own seed source, which is shared state, and must take it
 * out again before it ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "quillox/utils/QXMath.h"

namespace {

TEST(QXMath, CountsDigitsOfTheAbsoluteValue) {
  // Zero counts as having no digits. The smallest int is written as a subtraction because
  // 2147483648 does not fit an int, and its absolute value does not either.
  const std::pair<int, int> cases[] = {
      {0, 0},   {9, 1},     {-9, 1},          {10, 2},
      {-10, 2}, {99999, 5}, {2147483647, 10}, {-2147483647 - 1, 10}};
  for (auto [n, digits] : cases) EXPECT_EQ(QXMath::getDigit(n), digits) << n;
}

TEST(QXMath, AnglesRunClockwiseFromUpAndEndPositionsInvertThem) {
  EXPECT_FLOAT_EQ(QXMath::getDegree({0.f, 0.f}, {0.f, 10.f}), 0.f);
  EXPECT_FLOAT_EQ(QXMath::getDegree({0.f, 0.f}, {10.f, 0.f}), 90.f);
  // Straight down may come out as 180 or -180, so the sign is dropped before comparing.
  EXPECT_NEAR(std::abs(QXMath::getDegree({0.f, 0.f}, {0.f, -10.f})), 180.f, 1e-4);
  EXPECT_FLOAT_EQ(QXMath::getDegree({0.f, 0.f}, {-10.f, 0.f}), -90.f);
  EXPECT_FLOAT_EQ(QXMath::getDegree({5.f, 5.f}, {15.f, 15.f}), 45.f);

  const engine::Vec2 right = QXMath::getEndPosition({0.f, 0.f}, 90.f, 10.f);
  EXPECT_NEAR(right.x, 10.f, 1e-4);
  EXPECT_NEAR(right.y, 0.f, 1e-4);
  const engine::Vec2 up = QXMath::getEndPosition({0.f, 0.f}, 0.f, 10.f);
  EXPECT_NEAR(up.x, 0.f, 1e-4);
  EXPECT_NEAR(up.y, 10.f, 1e-4);
  for (float degree : {-135.f, -30.f, 10.f, 170.f}) {
    const engine::Vec2 end = QXMath::getEndPosition({3.f, 4.f}, degree, 7.f);
    EXPECT_NEAR(QXMath::getDegree({3.f, 4.f}, end), degree, 1e-3);
  }
}

TEST(QXMath, RandomStaysInItsClosedRangeAndRepeatsForAGivenSeed) {
  for (int i = 0; i < 200; ++i) EXPECT_EQ(QXMath::random(3, 3), 3);
  // With 200 draws from two values, missing one of them by chance is practically impossible.
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int value = QXMath::random(0, 1);
    ASSERT_TRUE(value == 0 || value == 1);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 2u) << "both ends are drawn";
  EXPECT_GE(QXMath::random(5, 2), 2);
  EXPECT_LE(QXMath::random(5, 2), 5) << "reversed bounds are the same range";

  // Each call seeds afresh: the same seed gives the same value, whatever came before.
  std::uint32_t seed = 42;
  // The lambda refers to the local seed, so assigning 43 below changes what the next draw is
  // seeded with.
  QXMath::setSeedSource([&] { return seed; });
  const int first = QXMath::random(0, 1000000);
  QXMath::random(0, 10);
  EXPECT_EQ(QXMath::random(0, 1000000), first);
  seed = 43;
  EXPECT_NE(QXMath::random(0, 1000000), first);
  // The source still refers to a local variable, so it has to be removed before this function
  // returns.
  QXMath::setSeedSource({});
}

}  // namespace
