// Every example scene played as flexhost plays it, at its own transform quality
// and at low ones: each point bound by the module's binding pass must carry the
// very bits of the reference binding of that point on its own, with the literal
// nearest-place scan, against the same rest chain and object placement (the
// lengths a pass by parameter leaves for later made as Fix Length would make
// them); and the pass on one thread must give what it gives on several.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "player/scene_host.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "deform/bind_point.h"
#include "deform/binding_pass.h"
#include "deformer/spline_deformer.h"
#include "lwsdk/lw_displacement.h"
#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

// The bindings of every link of every deformer after the first frame (which
// binds every point), with the lengths left for later made, and beside them
// the literal binding of each point against the same link.
struct Bound {
  std::vector<std::vector<PointBinding>> pass;
  std::vector<std::vector<PointBinding>> literal;
};

Bound firstFrameBindings(const SceneDescription& scene, bool withLiteral) {
  const std::vector<ObjectMesh> meshes = loadSceneMeshes(scene);
  SceneHost host(scene, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{scene.firstFrame, scene.lastFrame});
  host.playFrame(scene.firstFrame);
  Bound all;
  for (const ItemDescription& item : scene.items) {
    for (simhost::AppliedServer* applied : host.host().instancesOn(host.itemId(item.name), LWDISPLACEMENT_HCLASS)) {
      auto* deformer = static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(applied->instance));
      for (int i = 0; i < deformer->linkCount(); ++i) {
        DeformLink link = deformer->linkAt(i)->deformLink();
        completeArcLengths(link, 1);
        all.pass.push_back(link.pointCache);
        if (withLiteral) {
          for (PointBinding& b : link.pointCache) {
            bindPointLiteral(link, b.restPosition, b);
          }
          all.literal.push_back(link.pointCache);
        }
      }
    }
  }
  return all;
}

::testing::AssertionResult sameBindings(const std::vector<std::vector<PointBinding>>& a,
                                        const std::vector<std::vector<PointBinding>>& b) {
  if (a.size() != b.size()) {
    return ::testing::AssertionFailure() << a.size() << " links against " << b.size();
  }
  std::size_t bound = 0;
  for (std::size_t l = 0; l < a.size(); ++l) {
    if (a[l].size() != b[l].size()) {
      return ::testing::AssertionFailure() << "link " << l << ": " << a[l].size() << " points against "
                                           << b[l].size();
    }
    for (std::size_t k = 0; k < a[l].size(); ++k) {
      const PointBinding& x = a[l][k];
      const PointBinding& y = b[l][k];
      if (std::memcmp(&x, &y, sizeof(PointBinding)) != 0) {
        return ::testing::AssertionFailure() << "link " << l << " point " << k << ": segment " << x.segmentIndex
                                             << "/" << y.segmentIndex << ", t " << x.param << "/" << y.param
                                             << ", length " << x.arcLength << "/" << y.arcLength;
      }
      bound += x.flags != 0 ? 1 : 0;
    }
  }
  if (bound == 0) {
    return ::testing::AssertionFailure() << "no point bound";
  }
  return ::testing::AssertionSuccess();
}

void expectLiteralBindings(const SceneDescription& scene) {
  const Bound bound = firstFrameBindings(scene, true);
  EXPECT_TRUE(sameBindings(bound.pass, bound.literal));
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

// The threads the pass uses, from the environment as a user would force them.
class ThreadCount {
 public:
  explicit ThreadCount(const char* count) {
    if (const char* old = std::getenv(kName)) {
      saved_ = old;
      had_ = true;
    }
    setenv(kName, count, 1);
  }
  ~ThreadCount() {
    if (had_) {
      setenv(kName, saved_.c_str(), 1);
    } else {
      unsetenv(kName);
    }
  }

 private:
  static constexpr const char* kName = "FLEXMORPH_BINDING_THREADS";
  std::string saved_;
  bool had_ = false;
};

TEST_P(BindingPassOnExamples, OneThreadEqualsMany) {
  const SceneDescription scene = readSceneFile(examplePath(GetParam()));
  std::vector<std::vector<PointBinding>> one;
  {
    const ThreadCount force("1");
    one = firstFrameBindings(scene, false).pass;
  }
  const ThreadCount force("3");
  EXPECT_TRUE(sameBindings(firstFrameBindings(scene, false).pass, one));
}

INSTANTIATE_TEST_SUITE_P(Examples, BindingPassOnExamples,
                         ::testing::Values("bend.json", "twist.json", "slide.json", "slide_panel.json", "weightmap.json",
                                           "two_splines.json"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace flexhost::test
