/*
 * Checks how a cubic segment is evaluated: points, derivatives and speed, the tangent with its
 * fallbacks when a handle or the whole curve has zero length, the two end tangents, and the
 * polyline sampling used for drawing. Random segments from the shared helpers are checked against
 * the Bernstein form of the same control points, while straight chains give exact numbers. The
 * degenerate cases are built from item-like anchors with zero tangents and then run through
 * rebuildSegments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "geometry/curve.h"
#include "geometry_support.h"

namespace {

// Straight segment from the origin to (0, 0, 6) whose end derivatives are (0, 0, 2).
Segment slowStraightSegment() {
  // The segment is returned by value, so it outlives the local list that built it.
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 2});
  return list.head->segment;
}

// The end derivatives are 2 while the chord is 6, so the speed is not constant, but symmetry still
// puts the midpoint at z = 3 and the speed at the start at 2.
TEST(Curve, EndDerivativesAndMiddleOfAStraightSegment) {
  const Segment s = slowStraightSegment();
  const Vector3 d0 = segmentDerivative(s, 0.0);
  const Vector3 d1 = segmentDerivative(s, 1.0);
  const Vector3 mid = segmentPoint(s, 0.5);
  EXPECT_NEAR(d0.z, 2.0, 1e-12);
  EXPECT_NEAR(d1.z, 2.0, 1e-12);
  EXPECT_EQ(d0.x, 0.0);
  EXPECT_EQ(d1.y, 0.0);
  EXPECT_DOUBLE_EQ(mid.z, 3.0);
  EXPECT_DOUBLE_EQ(segmentSpeed(s, 0.0), 2.0);
}

TEST(Curve, PointsAtTheEndsAreTheAnchors) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 200; ++i) {
    const Segment s = randomSegment(rng);
    // At t = 0 every term but the constant one vanishes, which gives p0 exactly. At t = 1 the
    // coefficients are summed, which only brings the result within rounding of p3.
    EXPECT_EQ(segmentPoint(s, 0.0), s.p0);  // exactly
    const Vector3 end = segmentPoint(s, 1.0);
    EXPECT_NEAR(end.x, s.p3.x, 1e-12);
    EXPECT_NEAR(end.y, s.p3.y, 1e-12);
    EXPECT_NEAR(end.z, s.p3.z, 1e-12);
  }
}

TEST(Curve, PolynomialAndBezierFormsAgree) {
  std::mt19937_64 rng(12);
  std::uniform_real_distribution<double> param(0.0, 1.0);
  for (int i = 0; i < 1000; ++i) {
    const Segment s = randomSegment(rng);
    const double t = param(rng);
    const double u = 1.0 - t;
    const Vector3 bezier = u * u * u * s.p0 + 3.0 * u * u * t * s.p1 + 3.0 * u * t * t * s.p2 + t * t * t * s.p3;
    const Vector3 poly = segmentPoint(s, t);
    EXPECT_NEAR(poly.x, bezier.x, 1e-11);
    EXPECT_NEAR(poly.y, bezier.y, 1e-11);
    EXPECT_NEAR(poly.z, bezier.z, 1e-11);
    // The derivative agrees with the Bezier derivative as well.
    const Vector3 dBezier =
        3.0 * u * u * (s.p1 - s.p0) + 6.0 * u * t * (s.p2 - s.p1) + 3.0 * t * t * (s.p3 - s.p2);
    const Vector3 d = segmentDerivative(s, t);
    EXPECT_NEAR(d.x, dBezier.x, 1e-10);
    EXPECT_NEAR(d.y, dBezier.y, 1e-10);
    EXPECT_NEAR(d.z, dBezier.z, 1e-10);
  }
}

// A zero tanN puts p1 on p0, so the derivative at 0 vanishes. segmentTangent then probes the
// derivative at 0.001, while segmentEndTangents probes at 0.01. The untouched end keeps p3 - p2,
// which is not multiplied by 3.
TEST(Curve, ZeroStartHandleUsesProbesJustInside) {
  AnchorList list;
  appendItemLikeAnchor(list, {0, 0, 0}, {0, 0, 0});
  appendItemLikeAnchor(list, {4, 0, 0}, {0, 3, 0});
  rebuildSegments(list);
  const Segment& s = list.head->segment;
  ASSERT_EQ(s.p1, s.p0);
  EXPECT_EQ(length(segmentDerivative(s, 0.0)), 0.0);
  EXPECT_EQ(segmentTangent(s, 0.0), segmentDerivative(s, 0.001));
  // It points toward p2.
  EXPECT_GT(dot(normalized(segmentTangent(s, 0.0)), normalized(s.p2 - s.p0)), 0.999);
  const EndTangents ends = segmentEndTangents(s);
  EXPECT_EQ(ends.start, segmentDerivative(s, 0.01));
  EXPECT_EQ(ends.end, s.p3 - s.p2);
}

// This mirrors the start case: the tangent probe moves to 0.999 and the end-tangent probe to 0.99.
TEST(Curve, ZeroEndHandleUsesProbesJustInside) {
  AnchorList list;
  appendItemLikeAnchor(list, {0, 0, 0}, {0, 3, 0});
  appendItemLikeAnchor(list, {4, 0, 0}, {0, 0, 0});
  rebuildSegments(list);
  const Segment& s = list.head->segment;
  EXPECT_EQ(segmentTangent(s, 1.0), segmentDerivative(s, 0.999));
  EXPECT_EQ(segmentEndTangents(s).end, segmentDerivative(s, 0.99));
}

TEST(Curve, ChordIsTheLastTangentFallback) {
  // All four control points equal: every probe vanishes and the chord, zero, remains.
  AnchorList list;
  appendItemLikeAnchor(list, {1, 2, 3}, {0, 0, 0});
  appendItemLikeAnchor(list, {1, 2, 3}, {0, 0, 0});
  rebuildSegments(list);
  const Segment& s = list.head->segment;
  EXPECT_EQ(segmentTangent(s, 0.5), Vector3{});
  EXPECT_EQ(segmentEndTangents(s).start, Vector3{});
  EXPECT_EQ(segmentEndTangents(s).end, Vector3{});
}

// With 32 steps, each step of 1/32 sums exactly to 1. With 10 steps, ten additions of 0.1 stay
// just below 1, so one more point falls just short of the end before p3 closes the line, giving 12
// points.
TEST(Curve, PolylinePointCountsFollowTheAccumulatedParameter) {
  const Segment s = slowStraightSegment();
  struct Case {
    int steps;
    std::size_t points;
  };
  for (const Case c : {Case{1, 2}, Case{3, 4}, Case{10, 12}, Case{32, 33}}) {
    const std::vector<Vector3> points = segmentPolyline(s, c.steps);
    EXPECT_EQ(points.size(), c.points) << "steps " << c.steps;
    EXPECT_EQ(points.front(), s.p0);
    EXPECT_EQ(points.back(), s.p3);
  }
  // With ten steps the eleventh point is (almost) at the end.
  const std::vector<Vector3> ten = segmentPolyline(s, 10);
  EXPECT_NEAR(ten[10].z, 6.0, 1e-12);
}

}  // namespace
