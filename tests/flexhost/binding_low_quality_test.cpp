// Two random scenes at transform quality 3 where an independent model of the
// binding found points bound to the wrong place, played as flexhost plays them:
// - segment_end_quality3 (by parameter): point 53 lies nearest to segment 2 at
//   t = 26/27 (distance 0.532261), a little inside its end; the search must not
//   stop at the anchor (distance 0.532793).
// - anchor_tie_quality3 (Fix Length): point 2 likewise, segment 0 at t = 25/27
//   (distance 0.454272, the anchor 0.457377); point 110 is exactly as far from
//   the end of segment 1 as from the start of segment 2, the same anchor, and
//   the earlier segment must keep it (the two give different Fix Length lengths).

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "player/scene_host.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "deformer/spline_deformer.h"
#include "geometry/curve.h"
#include "geometry/nearest.h"
#include "lwsdk/lw_displacement.h"

namespace flexhost::test {
namespace {

std::filesystem::path scenePath(const char* name) {
  return std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "tests" / "flexhost" / "scenes" / name / "scene.json";
}

// The scene played to frame 1, which binds every point of its one object to
// its one spline.
struct PlayedScene {
  SceneDescription scene;
  std::vector<ObjectMesh> meshes;
  SceneHost host;

  explicit PlayedScene(const char* name)
      : scene(readSceneFile(scenePath(name))),
        meshes(loadSceneMeshes(scene)),
        host(scene, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{scene.firstFrame, scene.lastFrame}) {
    host.playFrame(1);
  }

  // The host is built from the same sources, so it may look at the instance it holds.
  const DeformLink& link() {
    LWInstance instance = host.host().instancesOn(host.itemId("Obj"), LWDISPLACEMENT_HCLASS).front()->instance;
    return static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(instance))->linkAt(0)->deformLink();
  }
};

struct Expected {
  int point;
  int segment;
  double t;
  double distance;  // from the point to its place, as the model measured it
};

void expectBound(const DeformLink& link, const Expected& e) {
  SCOPED_TRACE("point " + std::to_string(e.point));
  const PointBinding& b = link.pointCache.at(static_cast<std::size_t>(e.point));
  ASSERT_EQ(b.flags, kBindingBound);
  EXPECT_EQ(b.segmentIndex, e.segment);
  EXPECT_NEAR(b.param, e.t, 1e-12);
  const Anchor* a = link.spline->restChain->head;
  for (int i = 0; i < e.segment; ++i) a = a->next;
  const Vector3 p = toWorld(link.placement, b.restPosition);
  EXPECT_NEAR(length(p - segmentPoint(a->segment, b.param)), e.distance, 1e-6);
}

// Every point binds where the search of the rest chain puts it: the segment and
// parameter it finds, or the straight continuation beyond either end.
void expectEveryPointAtItsNearestPlace(const DeformLink& link) {
  const AnchorList& rest = *link.spline->restChain;
  ASSERT_EQ(link.spline->transformQuality, 3);
  for (std::size_t i = 0; i < link.pointCache.size(); ++i) {
    const PointBinding& b = link.pointCache[i];
    const ChainPlace place = nearestOnChain(rest, toWorld(link.placement, b.restPosition), 3);
    ASSERT_NE(place.anchor, nullptr);
    if (place.anchor == rest.head && place.t == 0.0) {
      EXPECT_EQ(b.flags, kBindingBound | kBindingBeforeStart) << "point " << i;
    } else if (place.anchor->next == rest.tail && place.t == 1.0) {
      EXPECT_EQ(b.flags, kBindingBound | kBindingAfterEnd) << "point " << i;
    } else {
      EXPECT_EQ(b.flags, kBindingBound) << "point " << i;
      EXPECT_EQ(b.segmentIndex, place.segmentIndex) << "point " << i;
      EXPECT_EQ(b.param, place.t) << "point " << i;
    }
  }
}

TEST(BindingAtLowQuality, APointJustInsideASegmentEndBindsThere) {
  PlayedScene s("segment_end_quality3");
  ASSERT_EQ(s.link().pointCache.size(), 106u);
  expectBound(s.link(), {53, 2, 26.0 / 27.0, 0.532261});
  expectEveryPointAtItsNearestPlace(s.link());
}

TEST(BindingAtLowQuality, TheEarlierSegmentKeepsAnInnerAnchor) {
  PlayedScene s("anchor_tie_quality3");
  ASSERT_TRUE(s.link().spline->fixLength);
  expectBound(s.link(), {2, 0, 25.0 / 27.0, 0.454272});
  expectBound(s.link(), {110, 1, 1.0, 0.284466});
  expectEveryPointAtItsNearestPlace(s.link());
}

}  // namespace
}  // namespace flexhost::test
