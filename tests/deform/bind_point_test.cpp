/*
 * Checks what bindPoint records about a point against the fixture's straight rest chain along Z
 * through z = 0, 6 and 12, where up is +Y and right is +X so the offsets read straight off the
 * coordinates. The cases cover points beside, before and beyond the chain, a moved and turned
 * object, rest scales, chains too short to bind, a missing spline, the arc-length integral,
 * progress stepping, and dropping or resizing the point cache.
 */
#include "deform/bind_point.h"

#include <gtest/gtest.h>

#include "link_fixture.h"

namespace {

using BindPoint = LinkFixture;

TEST_F(BindPoint, PlacesAlongTheChain) {
  struct Case {
    const char* what;
    Vector3 point;
    int flags;
    int segmentIndex;
    double param;
    double arcLength;
    double offsetUp;
    double offsetRight;
  };
  const double total = rest.totalLength;
  // Flags 1 with segment 0 or 1 is a point beside a segment, 3 with segment -1 is before the first
  // anchor, and 5 with segment 3 is beyond the last. For example, (1, 2, 3) is halfway along the
  // first 6-long segment, giving param 0.5, arc length 3, up 2 and right 1. Before the start,
  // param and arc length are the negative distance; beyond the end, param is the distance past it
  // and arc length adds that distance to the total.
  const Case cases[] = {
      {"at the first anchor", {0, 0, 0}, 3, -1, 0.0, 0.0, 0.0, 0.0},
      {"2 behind the start", {0, 0, -2}, 3, -1, -2.0, -2.0, 0.0, 0.0},
      {"behind the start, off the axis", {1.5, -0.5, -2}, 3, -1, -2.0, -2.0, -0.5, 1.5},
      {"1.5 beyond the end", {0, 0, 13.5}, 5, 3, 1.5, total + 1.5, 0.0, 0.0},
      {"beyond the end, off the axis", {-1, 2, 13.5}, 5, 3, 1.5, total + 1.5, 2.0, -1.0},
      {"beside the middle of the first segment", {1, 2, 3}, 1, 0, 0.5, 3.0, 2.0, 1.0},
      {"beside the middle of the second segment", {-1, 0.5, 9}, 1, 1, 0.5, 9.0, 0.5, -1.0},
  };
  for (const Case& c : cases) {
    PointBinding b;
    bindPoint(link, c.point, b);
    EXPECT_EQ(b.flags, c.flags) << c.what;
    EXPECT_EQ(b.segmentIndex, c.segmentIndex) << c.what;
    EXPECT_NEAR(b.param, c.param, 1e-9) << c.what;
    EXPECT_NEAR(b.arcLength, c.arcLength, 1e-9) << c.what;
    EXPECT_NEAR(b.offsetUp, c.offsetUp, 1e-9) << c.what;
    EXPECT_NEAR(b.offsetRight, c.offsetRight, 1e-9) << c.what;
    EXPECT_EQ(b.restScaleUp, 1.0) << c.what;
    EXPECT_EQ(b.restScaleRight, 1.0) << c.what;
    // The rest position is the point as it was given, whatever binding it gets.
    EXPECT_EQ(b.restPosition, c.point) << c.what;
  }
}

TEST_F(BindPoint, PointIsCarriedToTheWorldWithTheObject) {
  // An object moved by 10 along X and turned a quarter about Y (its X axis along -Z).
  link.placement.position = {10, 0, 0};
  link.placement.right = {0, 0, -1};
  link.placement.forward = {1, 0, 0};
  link.placement.pivot = {0, 0, 1};
  PointBinding b;
  bindPoint(link, {-3, 2, -8}, b);  // world (1, 2, 3)
  // World (1, 2, 3) binds exactly as the untransformed case beside the first segment does, while
  // the rest position stays in object coordinates.
  EXPECT_EQ(b.flags, 1);
  EXPECT_NEAR(b.param, 0.5, 1e-9);
  EXPECT_NEAR(b.offsetUp, 2.0, 1e-9);
  EXPECT_NEAR(b.offsetRight, 1.0, 1e-9);
  EXPECT_EQ(b.restPosition, (Vector3{-3, 2, -8}));
}

TEST_F(BindPoint, RestScalesComeFromTheFrameInsideAndTheAnchorBeyond) {
  rest.head->scaleU = 2.0;
  rest.head->next->scaleU = 4.0;
  rest.tail->scaleR = 0.5;
  // finishChain rebuilds the segments and the lengths, so the scale edits reach what bindPoint
  // reads.
  finishChain(rest, spline.transformQuality);
  PointBinding inside;
  bindPoint(link, {0, 1, 0.75}, inside);
  // At z = 0.75, inside the first segment, the up scale lies strictly between the head's 2 and the
  // next anchor's 4. Beyond the end, the right scale is exactly the tail's 0.5.
  EXPECT_GT(inside.restScaleUp, 2.0);
  EXPECT_LT(inside.restScaleUp, 4.0);
  PointBinding beyond;
  bindPoint(link, {0, 1, 20}, beyond);
  EXPECT_EQ(beyond.restScaleRight, 0.5);
}

TEST_F(BindPoint, RestChainsWithoutSegmentsLeaveThePointUnbound) {
  clearAnchorList(rest);
  PointBinding b;
  // Preset to 1 so the test can see bindPoint clear it. With no segment, neither an empty chain
  // nor a one-anchor chain binds, yet the rest position is still written.
  b.flags = 1;
  bindPoint(link, {1, 2, 3}, b);
  EXPECT_EQ(b.flags, 0);
  EXPECT_EQ(b.restPosition, (Vector3{1, 2, 3}));
  appendZAnchor(rest, {0, 0, 0});
  finishChain(rest, 32);
  b.flags = 1;
  bindPoint(link, {1, 2, 3}, b);
  EXPECT_EQ(b.flags, 0);
}

TEST_F(BindPoint, WithoutSplineNothingChanges) {
  link.spline = nullptr;
  PointBinding b;
  // With no spline, even the rest position stays at its default.
  b.flags = 5;
  bindPoint(link, {1, 2, 3}, b);
  EXPECT_EQ(b.flags, 5);
  EXPECT_EQ(b.restPosition, Vector3{});
}

TEST_F(BindPoint, ArcLengthUsesTheIntegralInsideTheSegment) {
  // A curved rest chain: the chord table and the integral differ a little.
  clearAnchorList(rest);
  appendZAnchor(rest, {0, 0, 0}, 20.0);
  appendZAnchor(rest, {8, 0, 6}, 2.0);
  appendZAnchor(rest, {8, 3, 12}, 9.0);
  finishChain(rest, 32);
  PointBinding b;
  bindPoint(link, {9, 2, 8}, b);
  ASSERT_EQ(b.flags, 1);
  ASSERT_EQ(b.segmentIndex, 1);
  const Segment& second = rest.head->next->segment;
  // Exact equality: the first segment's whole length plus the second segment's integral up to
  // param with 96 steps.
  EXPECT_EQ(b.arcLength, rest.head->segmentLength + integratedLength(second, b.param, 96));
}

class CountingProgress : public BindingProgress {
 public:
  void step() override { ++count; }
  int current() const override { return count; }
  // A maximum of 3 lets the four bindings below run past full, and clearCaption is expected to be
  // called once at that point.
  int maximum() const override { return 3; }
  void clearCaption() override { ++cleared; }
  int count = 0;
  int cleared = 0;
};

TEST_F(BindPoint, EveryBindingStepsTheProgressBar) {
  CountingProgress progress;
  spline.progress = &progress;
  PointBinding b;
  for (int i = 0; i < 4; ++i) {
    bindPoint(link, {0, 1, 1.0 + i}, b);
  }
  EXPECT_EQ(progress.count, 4);
  EXPECT_EQ(progress.cleared, 1);  // once, when the bar became full
  // Points that find no place still step it; an empty rest chain does not.
  clearAnchorList(rest);
  bindPoint(link, {0, 1, 1}, b);
  EXPECT_EQ(progress.count, 4);
}

TEST_F(BindPoint, DroppingAndResizingTheCache) {
  for (PointBinding& b : link.pointCache) {
    bindPoint(link, {0, 1, 2}, b);
  }
  dropBindings(link);
  EXPECT_EQ(link.pointCache.size(), 8u);
  for (const PointBinding& b : link.pointCache) {
    EXPECT_EQ(b.flags, 0);
  }
  bindPoint(link, {0, 1, 2}, link.pointCache[0]);
  EXPECT_TRUE(resizePointCache(link, 8));
  EXPECT_EQ(link.pointCache[0].flags, 1);  // same count: kept
  EXPECT_TRUE(resizePointCache(link, 9));
  EXPECT_EQ(link.pointCache.size(), 9u);
  EXPECT_EQ(link.pointCache[0].flags, 0);  // new count: all dropped
  EXPECT_TRUE(resizePointCache(link, 0));
  EXPECT_TRUE(link.pointCache.empty());
}

}  // namespace
