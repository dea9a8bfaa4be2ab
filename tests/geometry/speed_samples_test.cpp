#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/arc_length.h"
#include "geometry/curve.h"
#include "geometry/segment.h"
#include "geometry/speed_samples.h"
#include "geometry_support.h"

namespace {

// Every width this processor runs gives the scalar speeds to the bit, at
// counts that leave every possible remainder for the scalar tail, on random
// segments, at parameters from tiny to a little past 1.
TEST(SpeedSamples, EveryWidthGivesTheScalarSpeedsToTheBit) {
  std::vector<SpeedLanes> widths;
  for (SpeedLanes lanes : {SpeedLanes::Two, SpeedLanes::Four, SpeedLanes::Eight}) {
    if (static_cast<int>(lanes) <= static_cast<int>(widestSpeedLanes())) {
      widths.push_back(lanes);
    }
  }
  std::mt19937_64 rng(20261217);
  std::uniform_real_distribution<double> parameter(1e-9, 1.1);
  std::vector<double> scalar(67);
  std::vector<double> wide(67);
  for (int trial = 0; trial < 300; ++trial) {
    const Segment segment = randomSegment(rng);
    const SpeedPolynomial speed(segment);
    const double h = parameter(rng) / 134.0;
    const std::int64_t first = trial % 5;
    const std::int64_t count = 1 + trial % 67;
    speedsAt(speed, h, first, count, scalar.data(), SpeedLanes::One);
    for (SpeedLanes lanes : widths) {
      speedsAt(speed, h, first, count, wide.data(), lanes);
      for (std::int64_t j = 0; j < count; ++j) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(wide[j]), std::bit_cast<std::uint64_t>(scalar[j]))
            << "lanes " << static_cast<int>(lanes) << ", trial " << trial << ", sample " << j;
      }
    }
  }
}

// The integral along a segment is the same at every width, over block ends
// (more than 256 samples) and odd sample counts alike.
TEST(SpeedSamples, IntegralIsTheSameAtEveryWidth) {
  std::mt19937_64 rng(41);
  for (int trial = 0; trial < 60; ++trial) {
    const Segment segment = randomSegment(rng);
    const double t = 0.01 + 0.99 * static_cast<double>(trial) / 59.0;
    const std::int64_t n = 1 + 7 * trial;
    const double scalar = integratedLength(segment, t, n, SpeedLanes::One);
    for (SpeedLanes lanes : {SpeedLanes::Two, SpeedLanes::Four, SpeedLanes::Eight}) {
      if (static_cast<int>(lanes) <= static_cast<int>(widestSpeedLanes())) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(integratedLength(segment, t, n, lanes)),
                  std::bit_cast<std::uint64_t>(scalar))
            << "lanes " << static_cast<int>(lanes) << ", n " << n;
      }
    }
  }
}

// The scalar form is the segment's speed as the rest of the geometry computes it.
TEST(SpeedSamples, ScalarFormIsTheSegmentSpeed) {
  std::mt19937_64 rng(7);
  for (int trial = 0; trial < 100; ++trial) {
    const Segment segment = randomSegment(rng);
    const double t = static_cast<double>(trial) / 99.0;
    EXPECT_EQ(SpeedPolynomial(segment).at(t), segmentSpeed(segment, t)) << trial;
  }
}

}  // namespace
