#include "deform/deform_point.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "deform/bind_point.h"
#include "link_fixture.h"

namespace {

void expectNear(const Vector3& a, const Vector3& b, double tolerance, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class DeformPoint : public LinkFixture {
 protected:
  // Binds q (object = world coordinates here) and returns where one link moves it.
  Vector3 moved(const Vector3& q, double weight = 1.0) {
    PointBinding b;
    bindPoint(link, q, b);
    Vector3 current = q;
    deformPoint(link, b, q, weight, current);
    return current;
  }
};

// The finest scan of the nearest search at quality 32 samples every 1/8192 of a
// segment; along these segments of length 6 a point inside may slip by up to that.
constexpr double kAlongResolution = 6.0 / 8192.0;

TEST_F(DeformPoint, UnchangedChainGivesThePointBack) {
  for (const Vector3& q : {Vector3{0, 0, -2}, Vector3{-1, 2, 13.5}, Vector3{1, 2, 3}}) {
    expectNear(moved(q), q, 1e-9);
  }
  // Off the search's samples: across the spline exact, along it within the resolution.
  const Vector3 q{0.3, -0.7, 11.2};
  const Vector3 back = moved(q);
  EXPECT_NEAR(back.x, q.x, 1e-9);
  EXPECT_NEAR(back.y, q.y, 1e-9);
  EXPECT_NEAR(back.z, q.z, kAlongResolution);
}

TEST_F(DeformPoint, UnchangedCurvedChainLeavesOnlyTheSearchResidue) {
  clearAnchorList(rest);
  clearAnchorList(current);
  for (AnchorList* chain : {&rest, &current}) {
    appendZAnchor(*chain, {0, 0, 0}, 12.0);
    appendZAnchor(*chain, {5, 1, 6}, 4.0);
    appendZAnchor(*chain, {5, 4, 12}, 9.0);
    finishChain(*chain, 32);
  }
  std::mt19937_64 rng(71);
  std::uniform_real_distribution<double> across(-2.0, 2.0);
  std::uniform_real_distribution<double> along(-3.0, 15.0);
  for (int i = 0; i < 300; ++i) {
    const Vector3 q{2.5 + across(rng), 1.5 + across(rng), along(rng)};
    PointBinding b;
    bindPoint(link, q, b);
    Vector3 current = q;
    deformPoint(link, b, q, 1.0, current);
    // Only the component along the tangent that the search left over may be lost.
    const double tolerance = b.flags == 1 ? 1e-2 : 1e-9;
    expectNear(current, q, tolerance);
  }
}

TEST_F(DeformPoint, MovedChainCarriesThePoint) {
  changeCurrent([](Anchor& a) { a.pos = a.pos + Vector3{0, 5, 0}; });
  expectNear(moved({1, 2, 3}), {1, 7, 3}, 1e-9);
  expectNear(moved({1, 2, -2}), {1, 7, -2}, 1e-9);
  expectNear(moved({1, 2, 15}), {1, 7, 15}, 1e-9);
  // Half the weight, half the move.
  expectNear(moved({1, 2, 3}, 0.5), {1, 4.5, 3}, 1e-9);
}

TEST_F(DeformPoint, BendingTheChainTurnsTheEnds) {
  // The last anchor turned to point along +X: points beyond it follow that direction.
  current.tail->tanN = {6, 0, 0};
  current.tail->tanP = {-6, 0, 0};
  current.tail->right = {0, 0, -1};
  finishChain(current, 32);
  expectNear(moved({0, 1, 14}), {2, 1, 12}, 1e-9);
}

TEST_F(DeformPoint, DoubledRightScaleDoublesRightOffsetsInsideOnly) {
  changeCurrent([](Anchor& a) { a.scaleR = 2.0; });
  expectNear(moved({1, 2, 3}), {2, 2, 3}, 1e-9);
  expectNear(moved({1, 2, 9}), {2, 2, 9}, 1e-9);
  // Beyond the ends the current factor is the end axes' length, 1.
  expectNear(moved({1, 2, 13.5}), {1, 2, 13.5}, 1e-9);
  expectNear(moved({1, 2, -1}), {1, 2, -1}, 1e-9);
}

TEST_F(DeformPoint, RestScaleZeroDropsThatOffset) {
  for (Anchor* a = rest.head; a != nullptr; a = a->next) {
    a->scaleU = 0.0;
  }
  finishChain(rest, 32);
  // Inside: the point lands on the plane spanned by the tangent and the right axis.
  const Vector3 inside = moved({1, 2, 3});
  EXPECT_NEAR(inside.y, 0.0, 1e-12);
  EXPECT_NEAR(inside.x, 1.0, 1e-9);
  // Beyond the end the same.
  const Vector3 beyond = moved({1, 2, 14});
  EXPECT_NEAR(beyond.y, 0.0, 1e-12);
}

TEST_F(DeformPoint, SegmentsTheCurrentChainNoLongerHasLeaveThePointAlone) {
  // Rest chain of five anchors; points bound to segments 2 and 3.
  clearAnchorList(rest);
  for (double z : {0.0, 6.0, 12.0, 18.0, 24.0}) {
    appendZAnchor(rest, {0, 0, z});
  }
  finishChain(rest, 32);
  changeCurrent([](Anchor& a) { a.pos = a.pos + Vector3{0, 5, 0}; });
  for (const Vector3& q : {Vector3{1, 1, 15}, Vector3{1, 1, 21}}) {
    PointBinding b;
    bindPoint(link, q, b);
    ASSERT_EQ(b.flags, 1);
    Vector3 current = q;
    deformPoint(link, b, q, 1.0, current);
    EXPECT_EQ(current, q) << b.segmentIndex;
  }
}

TEST_F(DeformPoint, UnboundOrSplineLessBindingsDoNothing) {
  PointBinding b;
  bindPoint(link, {1, 2, 3}, b);
  changeCurrent([](Anchor& a) { a.pos = a.pos + Vector3{0, 5, 0}; });
  Vector3 current{1, 2, 3};
  PointBinding unbound = b;
  unbound.flags = 0;
  deformPoint(link, unbound, current, 1.0, current);
  EXPECT_EQ(current, (Vector3{1, 2, 3}));
  link.spline = nullptr;
  deformPoint(link, b, current, 1.0, current);
  EXPECT_EQ(current, (Vector3{1, 2, 3}));
}

class FixLength : public DeformPoint {
 protected:
  void SetUp() override {
    DeformPoint::SetUp();
    spline.fixLength = true;
  }
};

TEST_F(FixLength, UnitSizeAndNoOffsetKeepThePlace) {
  for (const Vector3& q : {Vector3{1, 2, 3}, Vector3{0.5, -1, 10.7}, Vector3{1, 0, -2}, Vector3{1, 0, 14}}) {
    expectNear(moved(q), q, kAlongResolution);
  }
}

TEST_F(FixLength, PositionOfTheWholeLengthPushesPointsBeyondTheEnd) {
  spline.fixLengthPosition = current.totalLength;
  expectNear(moved({1, 2, 3}), {1, 2, 15}, 1e-9);
  expectNear(moved({1, 2, 11.2}), {1, 2, 23.2}, kAlongResolution);
}

TEST_F(FixLength, SlidesWithoutStretching) {
  // Stretch the current chain to double length: by parameter the point would move
  // to z = 6, by length it stays at 3.
  changeCurrent([](Anchor& a) { a.pos = a.pos * 2.0; a.tanN = a.tanN * 2.0; a.tanP = a.tanP * 2.0; });
  expectNear(moved({1, 2, 3}), {1, 2, 3}, 1e-6);
  spline.fixLength = false;
  expectNear(moved({1, 2, 3}), {1, 2, 6}, 1e-9);
}

TEST_F(FixLength, SizeScalesTheLengthAndNegativeLengthsGoBeforeTheStart) {
  spline.fixLengthSize = 2.0;
  expectNear(moved({1, 2, 3}), {1, 2, 6}, 1e-6);
  spline.fixLengthSize = 1.0;
  spline.fixLengthPosition = -5.0;
  expectNear(moved({1, 2, 3}), {1, 2, -2}, 1e-9);
}

// --- evaluatePointForLink -------------------------------------------------

// Weight values of a stand-in mesh, per point position.
struct FakeWeights {
  std::map<double, float> byZ;  // points identified by their z here
  const Vector3* point = nullptr;
  static bool lookup(const void* context, void*, float* value) {
    const FakeWeights& w = *static_cast<const FakeWeights*>(context);
    const auto it = w.byZ.find(w.point->z);
    if (it == w.byZ.end()) {
      return false;
    }
    *value = it->second;
    return true;
  }
};

class EvaluatePoint : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    changeCurrent([](Anchor& a) { a.pos = a.pos + Vector3{0, 4, 0}; });
  }
  Vector3 evaluate(const Vector3& q, DeformLink& l) {
    PointAccess access;
    access.undeformed = q;
    access.current = q;
    weights.point = &access.undeformed;
    access.weightValue = &FakeWeights::lookup;
    access.context = &weights;
    evaluatePointForLink(l, access, q);
    return access.current;
  }
  FakeWeights weights;
  int weightMapHandle = 0;
};

TEST_F(EvaluatePoint, WeightMapAbsentPresentAndMissingPoint) {
  weights.byZ = {{3.0, 0.25f}};
  expectNear(evaluate({1, 1, 3}, link), {1, 5, 3}, 1e-9);  // no map: weight 1
  link.weightMap = &weightMapHandle;
  expectNear(evaluate({1, 1, 3}, link), {1, 2, 3}, 1e-9);  // in the map: a quarter
  expectNear(evaluate({1, 1, 4}, link), {1, 1, 4}, 0.0);   // not in the map: weight 0
  // No mesh information at all counts as no value.
  PointAccess access;
  access.undeformed = access.current = {1, 1, 3};
  evaluatePointForLink(link, access, access.undeformed);
  EXPECT_EQ(access.current, (Vector3{1, 1, 3}));
}

TEST_F(EvaluatePoint, TwoLinksAddUp) {
  DeformLink second;
  second.spline = &spline;
  resizePointCache(second, 8);
  PointAccess access;
  access.undeformed = access.current = {1, 1, 3};
  const Vector3 start = access.current;
  evaluatePointForLink(link, access, start);
  evaluatePointForLink(second, access, start);
  expectNear(access.current, {1, 9, 3}, 1e-9);
}

TEST_F(EvaluatePoint, CursorWalksTheCacheAndStopsAtItsEnd) {
  resizePointCache(link, 2);
  EXPECT_NE(evaluate({1, 1, 3}, link), (Vector3{1, 1, 3}));
  EXPECT_NE(evaluate({1, 1, 9}, link), (Vector3{1, 1, 9}));
  EXPECT_EQ(link.nextPoint, 2u);
  // A third point has no binding: left alone, the cursor stays.
  EXPECT_EQ(evaluate({1, 1, 5}, link), (Vector3{1, 1, 5}));
  EXPECT_EQ(link.nextPoint, 2u);
  EXPECT_EQ(link.pointCache[0].restPosition, (Vector3{1, 1, 3}));
  EXPECT_EQ(link.pointCache[1].restPosition, (Vector3{1, 1, 9}));
}

TEST_F(EvaluatePoint, OnlyAMovedPointIsBoundAgain) {
  resizePointCache(link, 2);
  evaluate({1, 1, 3}, link);
  evaluate({1, 1, 9}, link);
  const PointBinding first = link.pointCache[0];
  link.pointCache[1].param = 0.25;  // marks the second binding
  link.nextPoint = 0;
  evaluate({1, 1, 3}, link);        // unchanged: cached
  evaluate({1, 1.5, 9}, link);      // edited in modelling: bound again
  EXPECT_EQ(link.pointCache[0].param, first.param);
  EXPECT_NEAR(link.pointCache[1].param, 0.5, 1e-9);
  EXPECT_EQ(link.pointCache[1].restPosition, (Vector3{1, 1.5, 9}));
}

TEST_F(EvaluatePoint, UnboundPointsAreTriedAgainEveryTime) {
  clearAnchorList(rest);
  appendZAnchor(rest, {0, 0, 0});
  finishChain(rest, 32);
  EXPECT_EQ(evaluate({1, 1, 3}, link), (Vector3{1, 1, 3}));
  EXPECT_EQ(link.pointCache[0].flags, 0);
  EXPECT_EQ(link.nextPoint, 1u);
}

}  // namespace
