#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/anchor_read.h"
#include "geometry/curve.h"
#include "geometry/frame.h"
#include "fake_item_info.h"
#include "geometry_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

void expectNear(const Vector3& a, const Vector3& b, double tolerance, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Two anchor items with the given rotations and scales, read through the item service.
class ItemSegment : public ::testing::Test {
 protected:
  void build(const FakeItem& a, const FakeItem& b) {
    clearAnchorList(list);
    appendAnchor(list).item = info.add(a);
    appendAnchor(list).item = info.add(b);
    refreshChain(list, 0.0, info.record());
  }
  const Segment& segment() const { return list.head->segment; }
  FakeItemInfo info;
  AnchorList list;
};

FakeItem randomItem(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> angle(-kPi, kPi);
  std::uniform_real_distribution<double> scale(0.2, 3.0);
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  FakeItem item;
  for (int i = 0; i < 3; ++i) {
    item.rotation[i] = angle(rng);
    item.scaling[i] = scale(rng);
    item.worldPosition[i] = coordinate(rng);
  }
  return item;
}

TEST_F(ItemSegment, FramesReproduceTheAnchorsAtTheEnds) {
  std::mt19937_64 rng(41);
  for (int i = 0; i < 200; ++i) {
    build(randomItem(rng), randomItem(rng));
    const Anchor& a = *list.head;
    const Anchor& b = *list.tail;
    const Frame start = frameAt(segment(), 0.0);
    const Frame end = frameAt(segment(), 1.0);
    // Item axes are perpendicular to the item's forward axis, which is the tangent.
    expectNear(start.up, a.up * a.scaleU, 1e-9, "up at start");
    expectNear(start.right, normalized(cross(a.up, a.tanN)) * a.scaleR, 1e-9, "right at start");
    expectNear(end.up, b.up * b.scaleU, 1e-9, "up at end");
    expectNear(end.right, normalized(cross(b.up, b.tanN)) * b.scaleR, 1e-9, "right at end");
  }
}

TEST_F(ItemSegment, AxesAreMutuallyPerpendicularEverywhere) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> param(0.0, 1.0);
  for (int i = 0; i < 200; ++i) {
    build(randomItem(rng), randomItem(rng));
    for (int k = 0; k < 10; ++k) {
      const double t = param(rng);
      const Frame f = frameAt(segment(), t);
      const Vector3 tu = normalized(f.tangent);
      const Vector3 u = normalized(f.up);
      const Vector3 r = normalized(f.right);
      EXPECT_NEAR(dot(tu, u), 0.0, 1e-9);
      EXPECT_NEAR(dot(tu, r), 0.0, 1e-9);
      EXPECT_NEAR(dot(u, r), 0.0, 1e-9);
      EXPECT_NEAR(length(u), 1.0, 1e-12);
      // Right-handed: the right axis is up x tangent.
      EXPECT_GT(dot(cross(u, tu), r), 0.999);
    }
  }
}

TEST_F(ItemSegment, BanksOfZeroAndAWholeTurnTwistOnce) {
  FakeItem a;
  a.worldPosition[2] = 0.0;
  a.scaling[2] = 6.0;
  FakeItem b = a;
  b.worldPosition[2] = 6.0;
  build(a, b);
  const double untwisted = segment().roll1 - segment().roll0;
  const Frame straight = frameAt(segment(), 0.5);
  b.rotation[2] = 2.0 * kPi;
  build(a, b);
  EXPECT_NEAR(untwisted, 0.0, 1e-12);
  EXPECT_NEAR(segment().roll1 - segment().roll0, 2.0 * kPi, 1e-12);
  // Half-way the twisted frame is upside down against the straight one.
  const Frame twisted = frameAt(segment(), 0.5);
  expectNear(twisted.up, -straight.up, 1e-9);
  expectNear(twisted.right, -straight.right, 1e-9);
  // A quarter of the way the Hermite blend (handles of length 2, slopes 1/3) has
  // turned it by 2 pi (h01 + (h10 + h11) / 3) = 2 pi * 0.1875.
  EXPECT_NEAR(dot(frameAt(segment(), 0.25).up, straight.up), std::cos(2.0 * kPi * 0.1875), 1e-9);
}

TEST_F(ItemSegment, QuarterBankTwistsTheShortWay) {
  FakeItem a;
  a.scaling[2] = 6.0;
  FakeItem b = a;
  b.worldPosition[2] = 6.0;
  b.rotation[2] = kPi / 2.0;
  build(a, b);
  EXPECT_NEAR(std::abs(segment().roll1 - segment().roll0), kPi / 2.0, 1e-12);
  for (double t = 0.0; t <= 1.0; t += 0.125) {
    const Frame f = frameAt(segment(), t);
    // The up axis stays in the quarter between the two ends' up axes.
    EXPECT_GE(dot(f.up, list.head->up), -1e-12) << t;
    EXPECT_GE(dot(f.up, list.tail->up), -1e-12) << t;
  }
}

TEST(Frame, PlanarSegmentNormalIsPerpendicularToItsPlane) {
  AnchorList list;
  appendItemLikeAnchor(list, {0, 0, 0}, {3, 0, 0}, {0, 0, 1});
  appendItemLikeAnchor(list, {4, 5, 0}, {0, 3, 0}, {0, 0, 1});
  rebuildSegments(list);
  const Segment& s = list.head->segment;
  EXPECT_NEAR(std::abs(s.normal.z), 1.0, 1e-15);
  for (double t : {0.0, 0.3, 0.7, 1.0}) {
    EXPECT_NEAR(cross(s.normal, segmentTangent(s, t)).z, 0.0, 1e-12);
  }
}

TEST(Frame, NormalCandidatesForStraightSegments) {
  struct Case {
    Vector3 up;
    Vector3 normal;
  };
  for (const Case c : {Case{{1, 0, 0}, {1, 0, 0}}, Case{{0, 0, 0}, {0, 1, 0}}}) {
    // Along Y with up (1, 0, 0): the first three candidates vanish, up0 is used.
    // Along Z with zero up axes: the last resort (0, 1, 0).
    const Vector3 along = c.up == Vector3{} ? Vector3{0, 0, 5} : Vector3{0, 5, 0};
    AnchorList list;
    appendItemLikeAnchor(list, {0, 0, 0}, along, c.up);
    appendItemLikeAnchor(list, along, along, c.up);
    rebuildSegments(list);
    const Segment& s = list.head->segment;
    EXPECT_EQ(s.normal, c.normal);
    for (double t : {0.0, 0.5, 1.0}) {
      const Frame f = frameAt(s, t);
      EXPECT_TRUE(finite(f.up) && finite(f.right));
      EXPECT_NEAR(length(f.up), 1.0, 1e-12);
    }
  }
}

// Twist angle of the frame at t, measured from the frame at 0 about the straight Z axis.
double twistAlongZ(double tangentLength, double t) {
  AnchorList list;
  appendItemLikeAnchor(list, {0, 0, 0}, {0, 0, tangentLength}, {0, 1, 0}, 0.0);
  // A bank of a quarter turn about Z carries the up axis to (-1, 0, 0).
  appendItemLikeAnchor(list, {0, 0, 6}, {0, 0, tangentLength}, {-1, 0, 0}, kPi / 2.0);
  rebuildSegments(list);
  const Segment& s = list.head->segment;
  return signedAngle(frameAt(s, 0.0).up, frameAt(s, t).up, {0, 0, 1});
}

TEST(Frame, ShortHandlesMakeTheTwistLinearLongHandlesEaseIt) {
  for (double t : {0.1, 0.25, 0.6, 0.9}) {
    const double h01 = 3.0 * t * t - 2.0 * t * t * t;
    EXPECT_NEAR(std::abs(twistAlongZ(0.003, t)), t * kPi / 2.0, 1e-3) << t;
    EXPECT_NEAR(std::abs(twistAlongZ(3000.0, t)), h01 * kPi / 2.0, 1e-3) << t;
  }
}

// p0 = p3 and p1 = p2: the derivative and its chord fallback both vanish at t = 0.5.
TEST(Frame, ZeroTangentGivesAZeroFrameNotNaN) {
  AnchorList list;
  Anchor& a = appendItemLikeAnchor(list, {0, 0, 0}, {3, 0, 0}, {0, 1, 0}, 0.3);
  Anchor& b = appendItemLikeAnchor(list, {0, 0, 0}, {3, 0, 0}, {0, 1, 0}, 1.1);
  b.tanP = a.tanN;  // the end handle points back to the start handle's tip
  rebuildSegments(list);
  const Segment& s = list.head->segment;
  ASSERT_FALSE(s.degenerate);
  ASSERT_EQ(s.p1, s.p2);
  const Frame middle = frameAt(s, 0.5);
  EXPECT_EQ(middle.tangent, Vector3{});
  EXPECT_EQ(middle.up, Vector3{});
  EXPECT_EQ(middle.right, Vector3{});
  for (double t : {0.0, 0.25, 0.49, 0.51, 1.0}) {
    const Frame f = frameAt(s, t);
    EXPECT_TRUE(finite(f.tangent) && finite(f.up) && finite(f.right)) << t;
  }
}

TEST(Frame, DegenerateSegmentBlendsTheUpAxes) {
  AnchorList list;
  appendItemLikeAnchor(list, {1, 1, 1}, {0, 0, 0}, {0, 1, 0});
  appendItemLikeAnchor(list, {1, 1, 1}, {0, 0, 0}, {1, 0, 0});
  rebuildSegments(list);
  const Segment& s = list.head->segment;
  ASSERT_TRUE(s.degenerate);
  const Frame f = frameAt(s, 0.25);
  EXPECT_EQ(f.tangent, Vector3{});
  EXPECT_EQ(f.up, (Vector3{0.25, 0.75, 0}));
  EXPECT_EQ(f.right, cross(cross(Vector3{0, 1, 0}, Vector3{1, 0, 0}), f.up));
}

TEST(Frame, EqualEndValuesStayConstant) {
  AnchorList list;
  Anchor& a = appendItemLikeAnchor(list, {0, 0, 0}, {4, 0, 4}, {0, 1, 0});
  Anchor& b = appendItemLikeAnchor(list, {5, 2, 3}, {0, 0, 5}, {0, 1, 0});
  a.scaleU = b.scaleU = 2.5;
  a.scaleR = 0.5;
  b.scaleR = -1.5;  // a negative scale flips the axis
  rebuildSegments(list);
  for (double t : {0.1, 0.5, 0.9}) {
    const Frame f = frameAt(list.head->segment, t);
    EXPECT_NEAR(length(f.up), 2.5, 1e-14);
  }
  EXPECT_LT(dot(frameAt(list.head->segment, 1.0).right, normalized(cross(b.up, b.tanN))), -1.49);
}

TEST(Frame, SignedAngleSign) {
  const Vector3 x{1, 0, 0};
  const Vector3 y{0, 1, 0};
  const Vector3 z{0, 0, 1};
  EXPECT_NEAR(signedAngle(x, y, z), kPi / 2.0, 1e-15);
  EXPECT_NEAR(signedAngle(x, y, -z), -kPi / 2.0, 1e-15);
  EXPECT_EQ(signedAngle(x, x, z), 0.0);
  EXPECT_NEAR(signedAngle(x, -x, z), kPi, 1e-15);  // cross product exactly 0 counts as positive
}

}  // namespace
