/*
 * Checks Random's replay, ranges and spread with fixed seeds, so the statistical bounds give the
 * same result on every run.
 */
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

TEST(Random, SameSeedReplaysTheSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // Different seeds may still agree on single draws, so one difference in 100 is enough.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeIsHalfOpenAndCoversEveryValue) {
  Random r(7);
  std::array<int, 6> seen{};
  for (int i = 0; i < 6000; ++i) {
    const int x = r.Range(100000, 100006);
    ASSERT_GE(x, 100000);
    ASSERT_LT(x, 100006);
    ++seen[static_cast<size_t>(x - 100000)];
  }
  // Each count deviates by about sqrt(6000 * 1/6 * 5/6) = 29, so 850 lies some five deviations
  // below the mean.
  for (int count : seen) EXPECT_GT(count, 850);  // about 1000 each
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  // The span, 2^32 - 1, overflows an int, so this needs Range's 64-bit subtraction.
  const int extreme = r.Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(extreme, INT32_MAX);
}

TEST(Random, FloatRangeIsClosedAndSpherePointsAreInside) {
  Random r(9);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.Range(0.0f, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const Vec3 p = r.InsideUnitSphere();
    ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  // About 20 of the 20000 draws should fall this close to each end.
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

}  // namespace
}  // namespace engine
