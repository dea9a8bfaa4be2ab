#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/curve.h"
#include "geometry/nearest.h"
#include "geometry_support.h"

namespace {

TEST(Nearest, PointBesideTheMiddleOfAStraightSegment) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  const ChainPlace p = nearestOnChain(list, {2, 1, 3}, 32);
  ASSERT_EQ(p.anchor, list.head);
  EXPECT_EQ(p.segmentIndex, 0);
  EXPECT_NEAR(p.t, 0.5, 1e-12);
  EXPECT_NEAR(p.distance, std::sqrt(5.0), 1e-12);
}

TEST(Nearest, TwoRefiningScansAroundTheBestCoarseSample) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  // Beside t = 0.3 with Q = 8: coarse best 2/8, then 10/32 over [1/8, 3/8],
  // then 38/128 over [9/32, 11/32].
  const ChainPlace p = nearestOnChain(list, {1, 0, 1.8}, 8);
  EXPECT_EQ(p.t, 38.0 / 128.0);
  EXPECT_NEAR(p.distance, std::hypot(1.0, 1.8 - 6.0 * 38.0 / 128.0), 1e-12);
}

TEST(Nearest, ChainWithoutSegmentsFindsNothing) {
  AnchorList list;
  EXPECT_EQ(nearestOnChain(list, {0, 0, 0}, 32).anchor, nullptr);
  buildStraightChain(list, {{0, 0, 0}}, {0, 0, 1});
  EXPECT_EQ(nearestOnChain(list, {0, 0, 0}, 32).anchor, nullptr);
}

TEST(Nearest, ClosestEndsAreNotRefined) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  EXPECT_EQ(nearestOnSegment(list.head->segment, {0, 1, -3}, 32).t, 0.0);
  const SegmentPlace end = nearestOnSegment(list.head->segment, {0, 1, 9}, 32);
  EXPECT_EQ(end.t, 1.0);
  EXPECT_NEAR(end.distance, std::sqrt(10.0), 1e-12);
}

TEST(Nearest, InnerAnchorTieGoesToTheEarlierSegmentAtItsEnd) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}, {0, 0, 12}}, {0, 0, 6});
  // Both segments reach (0, 0, 6) exactly, at t = 1 and at t = 0.
  const Vector3 beside{3, 0, 6};
  const SegmentPlace first = nearestOnSegment(list.head->segment, beside, 32);
  const SegmentPlace second = nearestOnSegment(list.head->next->segment, beside, 32);
  ASSERT_EQ(first.distance, second.distance);
  const ChainPlace p = nearestOnChain(list, beside, 32);
  EXPECT_EQ(p.segmentIndex, 0);
  EXPECT_EQ(p.t, 1.0);
}

TEST(Nearest, StrictlySmallerDistanceWinsAcrossSegments) {
  std::mt19937_64 rng(31);
  for (int chain = 0; chain < 20; ++chain) {
    AnchorList list;
    for (int i = 0; i < 5; ++i) {
      appendItemLikeAnchor(list, randomVector(rng, 10.0), randomVector(rng, 8.0));
    }
    rebuildSegments(list);
    for (int i = 0; i < 20; ++i) {
      const Vector3 point = randomVector(rng, 14.0);
      const ChainPlace p = nearestOnChain(list, point, 16);
      int index = 0;
      for (const Anchor* a = list.head; a->next != nullptr; a = a->next, ++index) {
        const SegmentPlace s = nearestOnSegment(a->segment, point, 16);
        if (index < p.segmentIndex) {
          EXPECT_GT(s.distance, p.distance);
        } else {
          EXPECT_GE(s.distance, p.distance);
        }
      }
      const Vector3 onCurve = segmentPoint(anchorAt(list, p.segmentIndex)->segment, p.t);
      EXPECT_EQ(p.distance, length(point - onCurve));
    }
  }
}

// A quality so large that the refining step no longer moves t must end the scan.
TEST(Nearest, RefiningStepTooSmallToMoveTheParameterStops) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  const Segment& s = list.head->segment;
  const double lo = 0.5;
  const double hi = std::nextafter(0.5, 1.0);
  const SegmentPlace p = refineNearest(s, {1, 0, 3}, 1000, 2, lo, hi);
  EXPECT_TRUE(p.t == lo || p.t == hi);
  // The whole search at a quality whose second refinement stalls.
  const SegmentPlace q = nearestOnSegment(s, {0, 0, 2}, 1 << 24);
  EXPECT_NEAR(q.t, 1.0 / 3.0, 1e-13);
  EXPECT_NEAR(q.distance, 0.0, 1e-12);
}

}  // namespace
