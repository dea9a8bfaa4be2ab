// The deformer evaluates each place its points share once per frame. Played as
// flexhost plays them, scenes must come out exactly as when every point is
// carried on its own: the same OBJ text, the same bits.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "player/scene_host.h"
#include "deformer/spline_deformer.h"
#include "lwsdk/lw_displacement.h"
#include "scene/obj_writer.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

// Every link of every deformer in the scene, as the module made them. The host
// is built from the same sources, so it may look at the instances it holds.
std::vector<SplineLink*> deformerLinks(SceneHost& host, const SceneDescription& scene) {
  std::vector<SplineLink*> links;
  for (const ItemDescription& item : scene.items) {
    for (simhost::AppliedServer* applied : host.host().instancesOn(host.itemId(item.name), LWDISPLACEMENT_HCLASS)) {
      auto* deformer = static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(applied->instance));
      for (int i = 0; i < deformer->linkCount(); ++i) links.push_back(deformer->linkAt(i));
    }
  }
  return links;
}

// One frame's meshes: OBJ text and points of every object.
struct FrameOutput {
  std::string obj;
  std::vector<Vec3> points;
};

FrameOutput output(SceneHost& host, const std::vector<ObjectMesh>& meshes) {
  FrameOutput out;
  for (const ObjectMesh& object : meshes) {
    Mesh mesh = object.mesh;
    host.worldPoints(host.itemId(object.item), mesh.points);
    out.obj += objText(mesh, object.item);
    out.points.insert(out.points.end(), mesh.points.begin(), mesh.points.end());
  }
  return out;
}

// Plays every frame of the scene; places shared or every point on its own.
std::vector<FrameOutput> playAll(const SceneDescription& scene, const std::vector<ObjectMesh>& meshes, bool shared) {
  SceneHost host(scene, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{scene.firstFrame, scene.lastFrame});
  for (SplineLink* link : deformerLinks(host, scene)) link->setSharedPlaces(shared);
  std::vector<FrameOutput> frames;
  for (int f = scene.firstFrame; f <= scene.lastFrame; ++f) {
    host.playFrame(f);
    frames.push_back(output(host, meshes));
  }
  if (shared) {
    for (SplineLink* link : deformerLinks(host, scene)) {
      EXPECT_GT(link->deformLink().places.evaluatedCount(), 0u) << "the last frame used shared places";
    }
  }
  return frames;
}

::testing::AssertionResult sameBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " points against " << b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(a[i].data(), b[i].data(), sizeof(Vec3)) != 0) {
      return ::testing::AssertionFailure() << "point " << i << ": (" << a[i][0] << ", " << a[i][1] << ", " << a[i][2]
                                           << ") against (" << b[i][0] << ", " << b[i][1] << ", " << b[i][2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

void expectSameFrames(const SceneDescription& scene, const std::vector<ObjectMesh>& meshes) {
  const std::vector<FrameOutput> shared = playAll(scene, meshes, true);
  const std::vector<FrameOutput> alone = playAll(scene, meshes, false);
  ASSERT_EQ(shared.size(), alone.size());
  for (std::size_t f = 0; f < shared.size(); ++f) {
    EXPECT_TRUE(sameBits(shared[f].points, alone[f].points)) << "frame " << scene.firstFrame + static_cast<int>(f);
    EXPECT_TRUE(shared[f].obj == alone[f].obj) << "OBJ text of frame " << scene.firstFrame + static_cast<int>(f);
  }
}

class SharedPlaces : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedPlaces, ExampleGivesTheSameMeshesAsPointByPoint) {
  const SceneDescription scene = readSceneFile(examplePath(GetParam()));
  expectSameFrames(scene, loadSceneMeshes(scene));
}

INSTANTIATE_TEST_SUITE_P(Examples, SharedPlaces,
                         ::testing::Values("bend.json", "twist.json", "slide.json", "weightmap.json",
                                           "two_splines.json"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// Random points in and around the bending example's tube, weighted at random:
// half of them on rings at random heights (a few points to a place), half
// anywhere (a place each), some before the start and beyond the end.
TEST(SharedPlaces, RandomMeshGivesTheSameMeshesAsPointByPoint) {
  SceneDescription scene = readSceneFile(examplePath("bend.json"));
  std::vector<ObjectMesh> meshes = loadSceneMeshes(scene);
  ASSERT_EQ(meshes.size(), 1u);
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> across(-0.6, 0.6);
  std::uniform_real_distribution<double> along(-1.0, 5.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> heights(30);
  for (double& z : heights) z = along(rng);
  Mesh& mesh = meshes.front().mesh;
  WeightValues weights{"Random", {}};
  for (std::size_t i = 0; i < mesh.points.size(); ++i) {
    if (i % 2 == 0) {
      mesh.points[i] = {across(rng), across(rng), along(rng)};
    } else {
      const double angle = 6.283185307179586 * unit(rng);
      const double radius = 0.5 * unit(rng);
      mesh.points[i] = {radius * std::cos(angle), radius * std::sin(angle), heights[i / 2 % heights.size()]};
    }
    weights.values.push_back(unit(rng));
  }
  meshes.front().weightMaps.push_back(weights);
  for (ServerDescription& server : scene.servers) {
    if (auto* bendrail = std::get_if<BendrailOptions>(&server.configuration)) bendrail->weightMap = "Random";
  }
  for (bool fixLength : {false, true}) {
    SCOPED_TRACE(fixLength ? "Fix Length" : "by parameter");
    for (ServerDescription& server : scene.servers) {
      if (auto* bendrail = std::get_if<BendrailOptions>(&server.configuration)) {
        bendrail->fixLength.enabled = fixLength;
        bendrail->fixLength.offset = ScalarChannel{{{0.0, 0.0}, {48.0, 1.5}}, Interpolation::Linear};
      }
    }
    expectSameFrames(scene, meshes);
  }
}

// Points edited between frames are bound again while the others keep their
// bindings and places: every frame must match a fresh host that sees the mesh
// as it is for the first time.
TEST(SharedPlaces, MovedPointsGiveWhatAFreshEvaluationGives) {
  const SceneDescription scene = readSceneFile(examplePath("bend.json"));
  std::vector<ObjectMesh> meshes = loadSceneMeshes(scene);
  SceneHost host(scene, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{scene.firstFrame, scene.lastFrame});
  // Setting the scene up through the panel evaluates it once before "Set Rest
  // Position" drops every binding; the count starts after that.
  const std::size_t setUpBinds = deformerLinks(host, scene).front()->bindCount();
  const LWItemID tube = host.itemId("Tube");
  const std::size_t ringSize = 16;  // the example's tube: 41 rings of 16 points
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> nudge(-0.05, 0.05);
  std::size_t rebound = 0;
  for (int f : {0, 6, 12, 18, 24, 30}) {
    // From the second frame on, every third ring slides a little along the
    // tube and one point in seven moves on its own.
    if (f > 0) {
      std::vector<std::array<float, 3>> points;
      for (std::size_t ring = 0; ring * ringSize < meshes.front().mesh.points.size(); ++ring) {
        const double slide = ring % 3 == static_cast<std::size_t>(f) % 3 ? nudge(rng) : 0.0;
        for (std::size_t k = 0; k < ringSize; ++k) {
          const std::size_t i = ring * ringSize + k;
          Vec3& p = meshes.front().mesh.points[i];
          const bool alone = i % 7 == static_cast<std::size_t>(f) % 7;
          if (slide != 0.0 || alone) {
            p = {p[0] + (alone ? nudge(rng) : 0.0), p[1], p[2] + slide};
            ++rebound;
          }
          points.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
        }
      }
      host.host().setMesh(tube, points);
    }
    host.playFrame(f);
    const FrameOutput played = output(host, meshes);
    SceneHost fresh(scene, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{scene.firstFrame, scene.lastFrame});
    fresh.playFrame(f);
    EXPECT_TRUE(sameBits(played.points, output(fresh, meshes).points)) << "frame " << f;
  }
  SplineLink* link = deformerLinks(host, scene).front();
  EXPECT_EQ(link->bindCount() - setUpBinds, meshes.front().mesh.points.size() + rebound);
  EXPECT_GT(link->deformLink().places.evaluatedCount(), 0u);
}

}  // namespace
}  // namespace flexhost::test
