// The deformer end to end: the built module in the simulated host moves a tube
// mesh along animated spline objects.

#include "deformer_scene.h"
#include "simhost/object_info_service.h"

namespace deformer_test {
namespace {

constexpr double kSame = 1e-9;  // the module and the direct computation run the same functions
// A point is bound at the nearest place the search finds (transform quality
// 32); what it leaves along the curve, a few 1e-4 here, stays with the point.
constexpr double kSearch = 1e-3;
// With Fix Length the place is found by length to the core's tolerance (0.01 in
// the parameter search on segments of 5 units).
constexpr double kByLength = 0.05;

class Pipeline : public DeformerScene {
 protected:
  // A tube along z from -1 to 9 (points before the start and beyond the end of
  // a chain from 0 to 8), the deformer on it, and one spline object linked.
  void build(const std::vector<std::array<double, 3>>& anchors = {{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}) {
    points = tube(21, 8, -1.0, 9.0, 0.5);
    object = addTube("Tube", points, &deformer);
    spline = addSpline("Spline", anchors);
    deformer->addLink(spline.item);
    host.goToFrame(0);
    ASSERT_TRUE(deformer->setRestPosition(0, 0.0));
  }

  // Keys a channel of an anchor at frame 0 with its rest value and at frame 10 with value.
  void animate(LWItemID anchor, int channel, double rest, double value) {
    host.setKey(anchor, channel, 0.0, rest);
    host.setKey(anchor, channel, 10.0 / host.framesPerSecond(), value);
  }

  void expectAt(const std::vector<Vector3>& expected, double tolerance) {
    const std::vector<Vector3> got = deformedPoints(object);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_LE(distance(got[i], expected[i]), tolerance)
          << "point " << i << " at (" << got[i].x << ", " << got[i].y << ", " << got[i].z << "), expected ("
          << expected[i].x << ", " << expected[i].y << ", " << expected[i].z << ")";
    }
  }

  double time10() const { return 10.0 / host.framesPerSecond(); }

  Points points;
  LWItemID object = nullptr;
  SplineDeformer* deformer = nullptr;
  SplineInScene spline;
};

TEST_F(Pipeline, MovedAndRotatedAnchorsCarryEveryPointWhereTheDeformationFunctionsSay) {
  build();
  animate(spline.anchors[1], simhost::CH_X, 0.0, 2.0);
  animate(spline.anchors[1], simhost::CH_H, 0.0, 0.5);
  animate(spline.anchors[2], simhost::CH_X, 0.0, 3.0);
  animate(spline.anchors[2], simhost::CH_Z, 8.0, 7.0);
  animate(spline.anchors[2], simhost::CH_B, 0.0, 0.8);
  animate(spline.anchors[2], simhost::CH_SX, 1.0, 2.0);
  for (int frame : {0, 5, 10}) {
    SCOPED_TRACE(frame);
    host.goToFrame(frame);
    ReferenceLink reference(spline.anchors, itemInfo, object, 0.0, host.time());
    expectAt(referencePoints(points, {&reference}), kSame);
  }
  // The mesh really moved: the far end follows the last anchor sideways.
  EXPECT_GT(deformedPoints(object).back().x, 2.5);
}

TEST_F(Pipeline, RestPositionLeavesTheMeshInPlaceAndARigidMotionCarriesItRigidly) {
  build();
  host.goToFrame(1);
  std::vector<Vector3> start;
  for (const auto& p : points) start.push_back({p[0], p[1], p[2]});
  // What the nearest search leaves along the curve is all that may differ.
  expectAt(start, kSearch);

  // Turn and move the spline's null: its anchors (children) follow it.
  host.setKey(spline.item, simhost::CH_H, 0.0, 0.0);
  host.setKey(spline.item, simhost::CH_H, time10(), 1.2);
  host.setKey(spline.item, simhost::CH_X, 0.0, 0.0);
  host.setKey(spline.item, simhost::CH_X, time10(), 4.0);
  host.goToFrame(10);
  const simhost::Vec3 right = host.param(spline.item, LWIP_RIGHT, host.time());
  const simhost::Vec3 up = host.param(spline.item, LWIP_UP, host.time());
  const simhost::Vec3 forward = host.param(spline.item, LWIP_FORWARD, host.time());
  const simhost::Vec3 at = host.param(spline.item, LWIP_W_POSITION, host.time());
  std::vector<Vector3> expected;
  for (const Vector3& p : start) {
    expected.push_back({at[0] + p.x * right[0] + p.y * up[0] + p.z * forward[0],
                        at[1] + p.x * right[1] + p.y * up[1] + p.z * forward[1],
                        at[2] + p.x * right[2] + p.y * up[2] + p.z * forward[2]});
  }
  expectAt(expected, kSearch);
}

TEST_F(Pipeline, FixLengthSlidesTheMeshAlongTheSpline) {
  build({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  spline.object->setFixLength(true);
  spline.object->fixLengthPos().setValue(1.5);
  host.goToFrame(1);
  std::vector<Vector3> slid;
  for (const auto& p : points) slid.push_back({p[0], p[1], p[2] + 1.5});
  expectAt(slid, kByLength);

  ReferenceLink reference(spline.anchors, itemInfo, object, 0.0, host.time());
  reference.spline.fixLength = true;
  reference.spline.fixLengthPosition = 1.5;
  reference.spline.fixLengthSize = 1.0;
  expectAt(referencePoints(points, {&reference}), kSame);

  // Scale 0.5 about the start: every point moves to half its distance along the chain.
  spline.object->fixLengthPos().setValue(0.0);
  spline.object->fixLengthSize().setValue(0.5);
  host.goToFrame(2);
  const std::vector<Vector3> got = deformedPoints(object);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i][2] < 0.0 || points[i][2] > 10.0) continue;  // beyond the ends lengths are not scaled the same way
    EXPECT_NEAR(got[i].z, 0.5 * points[i][2], kByLength) << "point " << i;
  }
}

TEST_F(Pipeline, AWeightMapHoldsPointsBack) {
  build();
  std::vector<std::optional<float>> weights;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i % 3 == 0) {
      weights.emplace_back();  // no value in the map: held in place
    } else {
      weights.emplace_back(i % 3 == 1 ? 0.25f : 1.0f);
    }
  }
  host.addWeightMap(object, "Hold", weights);
  spline.object->setWeightMapName("Hold");
  animate(spline.anchors[2], simhost::CH_X, 0.0, 3.0);
  animate(spline.anchors[1], simhost::CH_Y, 0.0, -1.0);
  host.goToFrame(10);

  ReferenceLink full(spline.anchors, itemInfo, object, 0.0, host.time());
  const std::vector<Vector3> unweighted = referencePoints(points, {&full});
  std::vector<Vector3> expected;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector3 start{points[i][0], points[i][1], points[i][2]};
    const double w = weights[i] ? *weights[i] : 0.0;
    expected.push_back(start + (unweighted[i] - start) * w);
  }
  expectAt(expected, kSame);
  const Vector3 last{points.back()[0], points.back()[1], points.back()[2]};
  EXPECT_GT(distance(unweighted.back(), last), 1.0);  // the map really holds something back

  // Without mesh information in the access record a point has no value in the map: it stays.
  ASSERT_EQ(deformer->newTime(10, host.time()), nullptr);
  for (std::size_t i = 0; i < points.size(); ++i) {
    LWDisplacementAccess access{};
    for (int k = 0; k < 3; ++k) {
      access.oPos[k] = points[i][k];
      access.source[k] = points[i][k];
    }
    access.point = simhost::pointIdFor(static_cast<int>(i));
    access.info = nullptr;
    deformer->evaluate(&access);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(access.source[k], static_cast<double>(points[i][k])) << "point " << i;
  }
  EXPECT_EQ(deformer->linkAt(0)->nextPoint(), points.size());

  // A name the mesh has no map for weighs nothing down.
  spline.object->setWeightMapName("Elsewhere");
  host.goToFrame(9);
  host.goToFrame(10);
  expectAt(unweighted, kSame);
}

// The host promises one evaluation per point and nothing about the order: it
// may go backwards or shuffle, evaluate again without a new time, or evaluate
// only some points. A point's binding is found by its identifier, so every
// point lands on the very bits an in-order pass gives it, weight map included,
// whether the bindings are reused or made in that order.
TEST_F(Pipeline, EveryPointLandsInPlaceWhateverOrderRepetitionOrSubsetTheHostChooses) {
  build();
  std::vector<std::optional<float>> weights;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i % 4 == 0) {
      weights.emplace_back();
    } else {
      weights.emplace_back(static_cast<float>(i % 4) / 3.0f);
    }
  }
  host.addWeightMap(object, "Hold", weights);
  spline.object->setWeightMapName("Hold");
  animate(spline.anchors[2], simhost::CH_X, 0.0, 3.0);
  animate(spline.anchors[1], simhost::CH_Y, 0.0, -1.0);
  host.goToFrame(10);
  const std::vector<Vector3> inOrder = deformedPoints(object);
  std::size_t moved = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    moved += distance(inOrder[i], Vector3{points[i][0], points[i][1], points[i][2]}) > 0.1 ? 1 : 0;
  }
  ASSERT_GT(moved, points.size() / 4);

  using Order = simhost::Host::PointOrder;
  const simhost::Host::EvaluationOrder orders[] = {{Order::Reversed, 0}, {Order::Shuffled, 1}, {Order::Shuffled, 7}};
  for (const auto& order : orders) {
    SCOPED_TRACE(static_cast<int>(order.order) * 100 + static_cast<int>(order.seed));
    host.setEvaluationOrder(order);
    host.goToFrame(9);
    host.goToFrame(10);
    expectAt(inOrder, 0.0);
    host.repeatDisplacementPass();  // no new time in between
    expectAt(inOrder, 0.0);
    // Bindings made in this order, not only reused in it.
    ASSERT_TRUE(deformer->setRestPosition(0, 0.0));
    host.goToFrame(10);
    expectAt(inOrder, 0.0);
  }

  // Every other point, backwards, after a frame that put them elsewhere.
  host.setEvaluationOrder({});
  host.goToFrame(9);
  std::vector<std::size_t> odd;
  for (std::size_t i = points.size() - 1; i < points.size(); i -= 2) odd.push_back(i);
  host.setPointSubset(odd);
  host.goToFrame(10);
  host.clearPointSubset();
  const std::vector<Vector3> got = deformedPoints(object);
  for (std::size_t i : odd) {
    EXPECT_EQ(got[i].x, inOrder[i].x) << "point " << i;
    EXPECT_EQ(got[i].y, inOrder[i].y) << "point " << i;
    EXPECT_EQ(got[i].z, inOrder[i].z) << "point " << i;
  }
}

TEST_F(Pipeline, TwoSplineObjectsAddUpAndEachActiveSwitchesItsPartOff) {
  points = tube(11, 6, 1.0, 7.0, 0.5);
  object = addTube("Tube", points, &deformer);
  SplineInScene a = addSpline("A", {{0, 0, 0}, {0, 0, 4}, {0, 0, 8}});
  SplineInScene b = addSpline("B", {{0, 0, 0}, {0, 0, 3}, {0, 0, 8}});
  deformer->addLink(a.item);
  deformer->addLink(b.item);
  host.goToFrame(0);
  ASSERT_TRUE(deformer->setRestPosition(0, 0.0));
  ASSERT_TRUE(deformer->setRestPosition(1, 0.0));
  const double t10 = 10.0 / host.framesPerSecond();
  host.setKey(a.item, simhost::CH_X, 0.0, 0.0);
  host.setKey(a.item, simhost::CH_X, t10, 3.0);
  host.setKey(b.item, simhost::CH_Y, 0.0, 0.0);
  host.setKey(b.item, simhost::CH_Y, t10, 2.0);
  host.goToFrame(10);

  ReferenceLink ra(a.anchors, itemInfo, object, 0.0, host.time());
  ReferenceLink rb(b.anchors, itemInfo, object, 0.0, host.time());
  expectAt(referencePoints(points, {&ra, &rb}), kSame);
  std::vector<Vector3> both;
  std::vector<Vector3> onlyB;
  std::vector<Vector3> start;
  for (const auto& p : points) {
    start.push_back({p[0], p[1], p[2]});
    both.push_back({p[0] + 3.0, p[1] + 2.0, p[2]});
    onlyB.push_back({p[0], p[1] + 2.0, p[2]});
  }
  expectAt(both, kSearch);

  // The deformer's own "Active": every point keeps its incoming position, no cursor moves.
  deformer->setActive(0);
  host.goToFrame(9);
  host.goToFrame(10);
  expectAt(start, 0.0);
  EXPECT_EQ(deformer->linkAt(0)->nextPoint(), 0u);
  EXPECT_EQ(deformer->linkAt(1)->nextPoint(), 0u);

  // A's "Active" off: only B moves the mesh, and A's cursor stays at the start.
  deformer->setActive(1);
  a.object->setActive(0);
  host.goToFrame(9);
  host.goToFrame(10);
  expectAt(onlyB, kSearch);
  expectAt(referencePoints(points, {&rb}), kSame);
  EXPECT_EQ(deformer->linkAt(0)->nextPoint(), 0u);
  EXPECT_EQ(deformer->linkAt(1)->nextPoint(), points.size());
}

}  // namespace
}  // namespace deformer_test
