/*
 * Checks how evaluateChannel reads a keyed channel at a frame: end values held outside the keys,
 * exact values at the keys, and the in-between values of the Linear, Step and Smooth modes, for
 * scalar and three-component channels. The helper channel builds the same three keys for any mode,
 * so most cases can loop over all three modes.
 */
#include <gtest/gtest.h>

#include "scene/keyed_channel.h"

namespace flexhost {
namespace {

// Keys are (frame, value) pairs whose two gaps have different slopes: 0.1 per frame up to frame
// 10, then 0.2 per frame up to frame 30.
ScalarChannel channel(Interpolation interpolation) {
  ScalarChannel c;
  c.interpolation = interpolation;
  c.keys = {{0.0, 0.0}, {10.0, 1.0}, {30.0, 5.0}};
  return c;
}

TEST(KeyedChannel, HoldsTheEndValuesOutsideTheKeys) {
  for (Interpolation i : {Interpolation::Smooth, Interpolation::Linear, Interpolation::Step}) {
    EXPECT_DOUBLE_EQ(evaluateChannel(channel(i), -5.0), 0.0);
    EXPECT_DOUBLE_EQ(evaluateChannel(channel(i), 100.0), 5.0);
  }
}

TEST(KeyedChannel, PassesThroughEveryKey) {
  for (Interpolation i : {Interpolation::Smooth, Interpolation::Linear, Interpolation::Step}) {
    EXPECT_DOUBLE_EQ(evaluateChannel(channel(i), 0.0), 0.0);
    EXPECT_DOUBLE_EQ(evaluateChannel(channel(i), 10.0), 1.0);
    EXPECT_DOUBLE_EQ(evaluateChannel(channel(i), 30.0), 5.0);
  }
}

TEST(KeyedChannel, InterpolatesBetweenKeys) {
  // Linear at frame 5 is halfway from (0, 0) to (10, 1), giving 0.5. At frame 20 it is halfway
  // from (10, 1) to (30, 5), giving 1 + 0.5 * 4 = 3.
  EXPECT_DOUBLE_EQ(evaluateChannel(channel(Interpolation::Linear), 5.0), 0.5);
  EXPECT_DOUBLE_EQ(evaluateChannel(channel(Interpolation::Linear), 20.0), 3.0);
  // Step holds the earlier key's value right up to the next key, so frame 29 still reads 1.
  EXPECT_DOUBLE_EQ(evaluateChannel(channel(Interpolation::Step), 29.0), 1.0);
  // Smooth: on a straight line of keys it is the line itself.
  ScalarChannel line;
  // Every key lies on value = 0.2 * frame, and the interpolation is left at its default.
  line.keys = {{0.0, 0.0}, {10.0, 2.0}, {15.0, 3.0}, {40.0, 8.0}};
  for (double f : {1.0, 7.5, 12.0, 33.0}) EXPECT_NEAR(evaluateChannel(line, f), f * 0.2, 1e-12) << f;
}

TEST(KeyedChannel, SmoothIsContinuousInSlopeAtInnerKeys) {
  const ScalarChannel c = channel(Interpolation::Smooth);
  const double h = 1e-6;
  // One-sided difference quotients with a step of 1e-6 frames estimate the slope on each side of
  // the inner key at frame 10. The two estimates must agree to within 1e-4.
  const double left = (evaluateChannel(c, 10.0) - evaluateChannel(c, 10.0 - h)) / h;
  const double right = (evaluateChannel(c, 10.0 + h) - evaluateChannel(c, 10.0)) / h;
  EXPECT_NEAR(left, right, 1e-4);
}

TEST(KeyedChannel, VectorChannelsInterpolateEachComponent) {
  VectorChannel c;
  c.interpolation = Interpolation::Linear;
  c.keys = {{0.0, {0.0, 10.0, -4.0}}, {4.0, {4.0, 30.0, 0.0}}};
  // Frame 1 is a quarter of the way from frame 0 to frame 4, so each component moves a quarter of
  // its change: 0 to 1, 10 to 15 and -4 to -3.
  const Vec3 v = evaluateChannel(c, 1.0);
  EXPECT_DOUBLE_EQ(v[0], 1.0);
  EXPECT_DOUBLE_EQ(v[1], 15.0);
  EXPECT_DOUBLE_EQ(v[2], -3.0);
}

}  // namespace
}  // namespace flexhost
