// How faithfully a mesh keeps its place along a spline, through the simulated
// host as flexhost plays a scene: a tube of 401 rings along a spline of three
// anchors (z = 0, 2, 4, tangents of length 2), at transform qualities 8 and 32,
// by parameter and with Fix Length.
//
// The rings near the middle anchor are the ones to watch: a point a little
// before or after an anchor must bind there, not at the anchor, and the lengths
// measured on both sides of it must agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "player/scene_host.h"
#include "curveobject/curve_object.h"
#include "geometry/nearest.h"
#include "lwsdk/lw_custom_obj.h"
#include "scene/scene_meshes.h"

namespace flexhost::test {
namespace {

constexpr int kRings = 401;
constexpr int kRingPoints = 8;
constexpr double kLength = 4.0;
constexpr double kSpacing = kLength / (kRings - 1);

struct Setting {
  int quality;
  bool fixLength;
  double tolerance;  // how far a point of the unchanged spline may move
};

const Setting kSettings[] = {
    {8, false, 1e-2},
    {8, true, 1e-2},
    {32, false, 2e-4},
    {32, true, 2e-4},
};

std::string describe(const Setting& s) {
  return "quality " + std::to_string(s.quality) + (s.fixLength ? ", Fix Length" : ", by parameter");
}

// Anchors at rest on the Z axis; `bent` keys frame 1 into a curve that turns
// by 30 and then 60 degrees.
SceneDescription tubeScene(const Setting& setting, bool bent) {
  SceneDescription scene;
  scene.file = "tube.json";
  scene.firstFrame = 0;
  scene.lastFrame = 1;
  scene.framesPerSecond = 24;
  ItemDescription rail;
  rail.name = "Rail";
  scene.items.push_back(rail);
  BendrailOptions bendrail;
  const Vec3 bentPositions[] = {{0, 0, 0}, {0.4, 0, 1.9}, {1.5, 0, 3.6}};
  const double bentHeadings[] = {0, 30, 60};
  for (int i = 0; i < 3; ++i) {
    ItemDescription anchor;
    anchor.name = "A" + std::to_string(i);
    anchor.parent = "Rail";
    const Vec3 rest{0, 0, 2.0 * i};
    if (bent) {
      anchor.position = VectorChannel{{{0.0, rest}, {1.0, bentPositions[i]}}, Interpolation::Linear};
      anchor.rotation = VectorChannel{{{0.0, {0, 0, 0}}, {1.0, {bentHeadings[i], 0, 0}}}, Interpolation::Linear};
    } else {
      anchor.position = VectorChannel::constant(rest);
    }
    anchor.scale = VectorChannel::constant({1, 1, 2});
    scene.items.push_back(anchor);
    bendrail.anchors.push_back(anchor.name);
  }
  bendrail.transformQuality = setting.quality;
  bendrail.fixLength.enabled = setting.fixLength;
  bendrail.restFrame = 0.0;
  ItemDescription tube;
  tube.name = "Tube";
  tube.type = ItemType::Object;
  tube.mesh = TubeShape{kLength, 0.2, kRings, kRingPoints, Axis::Z};
  scene.items.push_back(tube);
  scene.servers.push_back({ServerKind::Bendrail, "Rail", bendrail});
  scene.servers.push_back({ServerKind::Flexwarp, "Tube", FlexwarpOptions{{"Rail"}, true, false}});
  return scene;
}

double distance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The scene played to frame 1: the deformed points, the host's own undeformed
// points, and the module's current spline at frame 1.
struct PlayedTube {
  SceneDescription scene;
  std::vector<ObjectMesh> meshes;
  SceneHost host;
  std::vector<Vec3> undeformed;
  std::vector<Vec3> deformed;

  PlayedTube(const Setting& setting, bool bent)
      : scene(tubeScene(setting, bent)),
        meshes(loadSceneMeshes(scene)),
        host(scene, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{0, 1}) {
    host.playFrame(1);
    host.worldPoints(host.itemId("Tube"), deformed);
    for (const auto& p : host.host().item(host.itemId("Tube"))->mesh.points) {
      undeformed.push_back({p[0], p[1], p[2]});  // the host holds floats
    }
  }

  Vec3 ringCentre(int ring) const {
    Vec3 sum{0, 0, 0};
    for (int k = 0; k < kRingPoints; ++k) {
      for (std::size_t c = 0; c < 3; ++c) sum[c] += deformed[static_cast<std::size_t>(ring * kRingPoints + k)][c];
    }
    return {sum[0] / kRingPoints, sum[1] / kRingPoints, sum[2] / kRingPoints};
  }

  const AnchorList& currentSpline() {
    simhost::AppliedServer* applied = host.host().instancesOn(host.itemId("Rail"), LWCUSTOMOBJ_HCLASS).front();
    return static_cast<CurveObject*>(static_cast<CustomObjectBase*>(applied->instance))->currentChain();
  }
};

TEST(BindingAccuracy, AnUnchangedSplineKeepsEveryRingInPlace) {
  for (const Setting& setting : kSettings) {
    SCOPED_TRACE(describe(setting));
    PlayedTube tube(setting, false);
    ASSERT_EQ(tube.deformed.size(), static_cast<std::size_t>(kRings * kRingPoints));
    double worst = 0.0;
    for (std::size_t i = 0; i < tube.deformed.size(); ++i) {
      worst = std::max(worst, distance(tube.deformed[i], tube.undeformed[i]));
    }
    EXPECT_LE(worst, setting.tolerance);
    // Rings keep their order, and rings that were apart by more than twice the
    // tolerance (at quality 32: every pair of neighbours) stay on planes of their own.
    const int apart = static_cast<int>(std::floor(2.0 * setting.tolerance / kSpacing)) + 1;
    for (int r = 0; r + 1 < kRings; ++r) {
      const double gap = tube.ringCentre(r + 1)[2] - tube.ringCentre(r)[2];
      EXPECT_GE(gap, 0.0) << "rings " << r << " and " << r + 1;
      if (r + apart < kRings) {
        const double wide = tube.ringCentre(r + apart)[2] - tube.ringCentre(r)[2];
        EXPECT_GT(wide, apart * kSpacing - 2.0 * setting.tolerance) << "rings " << r << " and " << r + apart;
      }
    }
    if (HasFailure()) {
      return;
    }
  }
}

// The rest spline is straight and the current one bends at both inner anchors:
// the rings must follow each other along the bent spline without folding back,
// on both sides of the middle anchor as everywhere.
TEST(BindingAccuracy, ABentSplineKeepsTheRingsInOrder) {
  for (const Setting& setting : kSettings) {
    SCOPED_TRACE(describe(setting));
    PlayedTube tube(setting, true);
    const AnchorList& spline = tube.currentSpline();
    ASSERT_EQ(spline.count, 3);
    double previous = -1.0;
    double moved = 0.0;
    for (int r = 0; r < kRings; ++r) {
      // Where the ring's centre lies along the spline, as segment + parameter.
      const Vec3 c = tube.ringCentre(r);
      const ChainPlace place = nearestOnChain(spline, {c[0], c[1], c[2]}, 256);
      ASSERT_NE(place.anchor, nullptr);
      const double along = place.segmentIndex + place.t;
      // At quality 8 the search's final step (4/512 of a segment) is wider than
      // the rings' spacing, so neighbours may share a place there; never reverse.
      if (setting.quality == 32) {
        EXPECT_GT(along, previous) << "ring " << r;
      } else {
        EXPECT_GE(along, previous) << "ring " << r;
      }
      previous = along;
      moved = std::max(moved, distance(tube.deformed[static_cast<std::size_t>(r * kRingPoints)],
                                       tube.undeformed[static_cast<std::size_t>(r * kRingPoints)]));
    }
    EXPECT_GT(moved, 0.5) << "the spline should bend the tube";
    if (HasFailure()) {
      return;
    }
  }
}

}  // namespace
}  // namespace flexhost::test
