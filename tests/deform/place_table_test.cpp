#include "deform/place_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "deform/deform_point.h"
#include "geometry/curve.h"
#include "geometry/frame.h"
#include "geometry/geometry_support.h"
#include "link_fixture.h"

namespace {

bool sameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// Weights by point index, read through the access record as a host would give them.
struct Weights {
  const std::vector<float>* values;
  std::size_t index;
  static bool lookup(const void* context, void*, float* value) {
    const auto* w = static_cast<const Weights*>(context);
    if ((*w->values)[w->index] < 0.0f) {
      return false;  // the point is not in the map
    }
    *value = (*w->values)[w->index];
    return true;
  }
};

// One link carried with shared places and one carried point by point, over the
// same chains and points, frame after frame.
struct TwinLinks {
  LinkedSpline spline;
  DeformLink shared;
  DeformLink alone;
  std::vector<Vector3> points;
  std::vector<float> weights;
  int mapHandle = 0;

  TwinLinks(const AnchorList& rest, const AnchorList& current, int quality, std::vector<Vector3> pts)
      : points(std::move(pts)) {
    spline.restChain = &rest;
    spline.currentChain = &current;
    spline.transformQuality = quality;
    for (DeformLink* link : {&shared, &alone}) {
      link->spline = &spline;
      resizePointCache(*link, points.size());
    }
    setSharedPlaces(alone, false);
  }

  // A time step: both links prepared, every point through both; false at the
  // first point whose results differ in any bit.
  ::testing::AssertionResult frame() {
    for (DeformLink* link : {&shared, &alone}) {
      link->nextPoint = 0;
      preparePlaces(*link);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      Vector3 results[2];
      int k = 0;
      for (DeformLink* link : {&shared, &alone}) {
        PointAccess access;
        access.undeformed = points[i];
        access.current = points[i] + Vector3{0.5, -0.25, 0.125};  // as if an earlier link had moved it
        Weights w{&weights, i};
        if (!weights.empty()) {
          link->weightMap = &mapHandle;
          access.weightValue = &Weights::lookup;
          access.context = &w;
        }
        evaluatePointForLink(*link, access, points[i]);
        results[k++] = access.current;
      }
      if (!sameBits(results[0], results[1])) {
        return ::testing::AssertionFailure() << "point " << i << ": (" << results[0].x << ", " << results[0].y
                                             << ", " << results[0].z << ") with shared places, (" << results[1].x
                                             << ", " << results[1].y << ", " << results[1].z << ") alone";
      }
    }
    return ::testing::AssertionSuccess();
  }
};

// Rings around the rest spline (points that share places), points scattered
// around and beyond the chain's ends (places of their own), and a few points
// placed exactly on anchors.
std::vector<Vector3> meshAround(const AnchorList& rest, std::mt19937_64& rng) {
  std::vector<Vector3> points;
  for (const Anchor* a = rest.head; a != nullptr && a->hasSegment; a = a->next) {
    for (int r = 0; r < 6; ++r) {
      const double t = r / 6.0;
      const Frame f = frameAt(a->segment, t);
      const Vector3 centre = segmentPoint(a->segment, t);
      for (int k = 0; k < 8; ++k) {
        const double angle = 6.283185307179586 * k / 8;
        points.push_back(centre + 0.7 * std::cos(angle) * normalized(f.up) +
                         0.7 * std::sin(angle) * normalized(f.right));
      }
    }
    points.push_back(a->pos);
  }
  for (int k = 0; k < 150; ++k) {
    points.push_back(rest.head->pos * 0.5 + rest.tail->pos * 0.5 + randomVector(rng, 25.0));
  }
  return points;
}

// Random chains and meshes, both mappings, weights present, absent and missing,
// anchors of scale 0, a current chain shorter than the rest chain: the point
// with shared places lands on exactly the bits the per-point path gives it.
TEST(PlaceTable, SharedPlacesGiveThePerPointResultsBitForBit) {
  std::mt19937_64 rng(1313);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int placesUsed = 0;
  for (int trial = 0; trial < 24; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    AnchorList rest;
    AnchorList current;
    const int anchors = 3 + trial % 4;
    const int quality = (trial % 3 == 0) ? 7 : (trial % 3 == 1 ? 8 : 32);
    Vector3 pos{};
    for (int i = 0; i < anchors; ++i) {
      pos = pos + Vector3{0, 0, 4} + randomVector(rng, 1.5);
      const Vector3 tangent = Vector3{0, 0, 4} + randomVector(rng, 1.0);
      Anchor& a = appendItemLikeAnchor(rest, pos, tangent, normalized(cross(tangent, {1, 0, 0})));
      a.scaleU = (trial % 5 == 2 && i == 1) ? 0.0 : 1.0 + 0.5 * unit(rng);
      a.scaleR = 1.0 + 0.5 * unit(rng);
    }
    finishChain(rest, quality);
    // The current chain: moved, twisted and rescaled; sometimes one anchor short.
    const int currentAnchors = trial % 6 == 5 ? anchors - 1 : anchors;
    for (const Anchor* r = rest.head; r != nullptr && current.count < currentAnchors; r = r->next) {
      Anchor& a = appendItemLikeAnchor(current, r->pos + randomVector(rng, 2.0), r->tanN + randomVector(rng, 1.5),
                                       r->up, r->rotate + unit(rng) - 0.5);
      a.scaleU = 0.5 + unit(rng);
      a.scaleR = 0.5 + unit(rng);
    }
    finishChain(current, quality);

    TwinLinks twins(rest, current, quality, meshAround(rest, rng));
    if (trial % 4 == 1) {
      for (std::size_t i = 0; i < twins.points.size(); ++i) {
        twins.weights.push_back(i % 7 == 0 ? -1.0f : static_cast<float>(unit(rng)));
      }
    }
    twins.spline.fixLength = trial % 2 == 1;
    twins.spline.fixLengthSize = 0.8 + 0.4 * unit(rng);
    twins.spline.fixLengthPosition = 2.0 * unit(rng) - 1.0;
    ASSERT_TRUE(twins.frame()) << "the binding frame";
    for (int frame = 0; frame < 3; ++frame) {
      // The anchors move between time steps, as the host re-reads them.
      for (Anchor* a = current.head; a != nullptr; a = a->next) {
        a->pos = a->pos + randomVector(rng, 0.5);
      }
      finishChain(current, quality);
      ASSERT_TRUE(twins.frame()) << "frame " << frame;
    }
    EXPECT_EQ(twins.shared.places.evaluatedCount(), twins.shared.places.placeCount());
    EXPECT_LT(twins.shared.places.placeCount(), twins.points.size());  // the rings share
    EXPECT_EQ(twins.alone.places.placeCount(), 0u);
    placesUsed += static_cast<int>(twins.shared.places.placeCount());
  }
  EXPECT_GT(placesUsed, 0);
}

class PlaceTableLink : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    changeCurrent([](Anchor& a) { a.pos = a.pos + Vector3{a.pos.z / 4, 1, 0}; });
  }

  // One time step over the points; returns where they end up.
  std::vector<Vector3> frame(const std::vector<Vector3>& points) {
    link.nextPoint = 0;
    preparePlaces(link);
    std::vector<Vector3> moved;
    for (const Vector3& q : points) {
      PointAccess access;
      access.undeformed = access.current = q;
      evaluatePointForLink(link, access, q);
      moved.push_back(access.current);
    }
    return moved;
  }

  // Where the per-point path puts the points: bound afresh, carried on their own.
  std::vector<Vector3> alone(const std::vector<Vector3>& points) {
    DeformLink fresh;
    fresh.spline = &spline;
    resizePointCache(fresh, points.size());
    setSharedPlaces(fresh, false);
    std::vector<Vector3> moved;
    for (const Vector3& q : points) {
      PointAccess access;
      access.undeformed = access.current = q;
      evaluatePointForLink(fresh, access, q);
      moved.push_back(access.current);
    }
    return moved;
  }

  static void expectSameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_TRUE(sameBits(a[i], b[i])) << "point " << i;
    }
  }

  // Two rings of four points each (one place each), one point before the start
  // and one beyond the end.
  std::vector<Vector3> points{{1, 0, 3}, {0, 1, 3}, {-1, 0, 3}, {0, -1, 3}, {1, 0, 8},
                              {0, 1, 8}, {-1, 0, 8}, {0, -1, 8}, {0, 1, -2}, {1, 0, 14}};
};

TEST_F(PlaceTableLink, PointsBoundAfterTheNewTimeTakeTheirPlacesAtTheNext) {
  resizePointCache(link, points.size());
  frame(points);  // binds every point: none has an evaluated place yet
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(link.places.entryOf(i), nullptr) << i;
  }
  EXPECT_EQ(link.places.placeCount(), 4u);
  expectSameBits(frame(points), alone(points));
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NE(link.places.entryOf(i), nullptr) << i;
  }
  EXPECT_EQ(link.bindCount, points.size());

  // A point edited in modelling is bound again and carried on its own in that
  // step, then from its new place; the others keep theirs.
  std::vector<Vector3> edited = points;
  edited[1] = {0, 1, 5};
  expectSameBits(frame(edited), alone(edited));
  EXPECT_EQ(link.bindCount, points.size() + 1);
  EXPECT_EQ(link.places.entryOf(1), nullptr);
  EXPECT_EQ(link.places.placeCount(), 5u);
  changeCurrent([](Anchor& a) { a.pos = a.pos + Vector3{0, 0.5, 0}; });
  expectSameBits(frame(edited), alone(edited));
  EXPECT_NE(link.places.entryOf(1), nullptr);
}

TEST_F(PlaceTableLink, SwitchingToFixLengthKeysThePlacesByLength) {
  resizePointCache(link, points.size());
  frame(points);
  frame(points);
  const std::size_t byParameter = link.places.placeCount();
  spline.fixLength = true;
  spline.fixLengthPosition = 1.5;
  expectSameBits(frame(points), alone(points));
  EXPECT_EQ(link.places.placeCount(), byParameter);  // one length per ring, and the two ends
  EXPECT_EQ(link.places.evaluatedCount(), byParameter);
  spline.fixLength = false;
  expectSameBits(frame(points), alone(points));
}

TEST_F(PlaceTableLink, DroppedBindingsAndOffSwitchLeaveNoPlaceBehind) {
  resizePointCache(link, points.size());
  frame(points);
  frame(points);
  dropBindings(link);
  EXPECT_EQ(link.places.placeCount(), 0u);
  EXPECT_EQ(link.places.entryOf(0), nullptr);
  expectSameBits(frame(points), alone(points));  // bound again, on their own
  setSharedPlaces(link, false);
  expectSameBits(frame(points), alone(points));
  EXPECT_EQ(link.places.entryOf(0), nullptr);
  // Switched on again, the places come back from the bindings at the next step.
  setSharedPlaces(link, true);
  expectSameBits(frame(points), alone(points));
  EXPECT_EQ(link.places.placeCount(), 4u);
  EXPECT_NE(link.places.entryOf(0), nullptr);
}

// Points beyond the end each have a distance of their own: with places for
// nearly every point nothing is evaluated ahead, and every point is carried on
// its own.
TEST_F(PlaceTableLink, PointsThatShareNoPlaceAreCarriedOnTheirOwn) {
  std::vector<Vector3> beyond;
  for (int i = 0; i < 50; ++i) {
    beyond.push_back({0.1 * i, 1, 13.0 + 0.01 * i});
  }
  beyond.push_back({1, 0, 3});  // one point inside
  resizePointCache(link, beyond.size());
  frame(beyond);
  expectSameBits(frame(beyond), alone(beyond));
  EXPECT_EQ(link.places.placeCount(), beyond.size());
  EXPECT_EQ(link.places.evaluatedCount(), 0u);
  EXPECT_EQ(link.places.entryOf(0), nullptr);
  // Once most of them share places again, the places are evaluated.
  for (Vector3& p : beyond) {
    p.z = p.z < 13.0 ? p.z : 13.0;
  }
  frame(beyond);
  expectSameBits(frame(beyond), alone(beyond));
  EXPECT_GT(link.places.evaluatedCount(), 0u);
  EXPECT_NE(link.places.entryOf(0), nullptr);
}

// Points that are bound again at every step (a mesh animated before the
// deformer) leave places nobody uses; the table is rebuilt before they pile up.
TEST_F(PlaceTableLink, PlacesLeftBehindByMovingPointsAreSweptAway) {
  std::vector<Vector3> moving(400);
  resizePointCache(link, moving.size());
  for (int step = 0; step < 40; ++step) {
    for (std::size_t i = 0; i < moving.size(); ++i) {
      moving[i] = {std::cos(0.1 * i + step), std::sin(0.1 * i + step), 0.03 * i + 0.01 * step};
    }
    expectSameBits(frame(moving), alone(moving));
    EXPECT_LE(link.places.placeCount(), 3 * moving.size()) << "step " << step;
  }
}

}  // namespace
