// Every example scene played as flexhost plays it, at its own transform quality
// and at low ones: each point bound by the module's binding pass must carry the
// very bits of the reference binding of that point on its own, with the literal
// nearest-place scan, against the same rest chain and object placement.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "player/scene_host.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "deform/bind_point.h"
#include "deformer/spline_deformer.h"
#include "lwsdk/lw_displacement.h"
#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

// Plays the first frame (which binds every point) and compares every binding of
// every link. The host is built from the same sources, so it may look at the
// instances it holds.
void expectLiteralBindings(const SceneDescription& scene) {
  const std::vector<ObjectMesh> meshes = loadSceneMeshes(scene);
  SceneHost host(scene, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{scene.firstFrame, scene.lastFrame});
  host.playFrame(scene.firstFrame);
  std::size_t compared = 0;
  for (const ItemDescription& item : scene.items) {
    for (simhost::AppliedServer* applied : host.host().instancesOn(host.itemId(item.name), LWDISPLACEMENT_HCLASS)) {
      auto* deformer = static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(applied->instance));
      for (int i = 0; i < deformer->linkCount(); ++i) {
        const DeformLink& link = deformer->linkAt(i)->deformLink();
        for (std::size_t k = 0; k < link.pointCache.size(); ++k) {
          const PointBinding& bound = link.pointCache[k];
          PointBinding literal;
          bindPointLiteral(link, bound.restPosition, literal);
          ASSERT_EQ(std::memcmp(&bound, &literal, sizeof(PointBinding)), 0)
              << item.name << " link " << i << " point " << k << ": segment " << bound.segmentIndex << "/"
              << literal.segmentIndex << ", t " << bound.param << "/" << literal.param;
          compared += bound.flags != 0 ? 1 : 0;
        }
      }
    }
  }
  EXPECT_GT(compared, 0u);
}

void setQuality(SceneDescription& scene, int quality) {
  for (ServerDescription& server : scene.servers) {
    if (auto* options = std::get_if<BendrailOptions>(&server.configuration)) {
      options->transformQuality = quality;
    }
  }
}

class BindingPassOnExamples : public ::testing::TestWithParam<const char*> {};

TEST_P(BindingPassOnExamples, EqualsTheLiteralBinding) {
  const SceneDescription scene = readSceneFile(examplePath(GetParam()));
  expectLiteralBindings(scene);
  for (int quality : {1, 2, 3, 7, 12}) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    SceneDescription low = scene;
    setQuality(low, quality);
    expectLiteralBindings(low);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, BindingPassOnExamples,
                         ::testing::Values("bend.json", "twist.json", "slide.json", "weightmap.json",
                                           "two_splines.json"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace flexhost::test
