// Every example played in every host generation moves every mesh point to
// exactly where the 7.5 host has it: a few frames of each (first, middle,
// last), compared bit for bit, which is what byte-identical OBJ files need.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "player/lightwave_scene.h"
#include "player/scene_host.h"
#include "scene/scene_meshes.h"
#include "simhost/host_generation.h"

namespace {

using Points = std::vector<Vec3>;

// Sets the generation every host built meanwhile plays, and puts 7.5 back.
struct GenerationScope {
  explicit GenerationScope(const simhost::HostGeneration& generation) { simhost::setDefaultHostGeneration(generation); }
  ~GenerationScope() { simhost::setDefaultHostGeneration({}); }
};

// The points of every mesh at the frames, in item order.
std::vector<Points> play(const std::filesystem::path& file, const simhost::HostGeneration& generation) {
  GenerationScope scope(generation);
  const flexhost::SceneSource source = flexhost::readSceneSource(file);
  const SceneDescription& scene = source.description;
  const std::vector<ObjectMesh> meshes = loadSceneMeshes(scene);
  flexhost::SceneHost host(scene, meshes, FLEXMORPH_MODULE_PATH, {scene.firstFrame, scene.lastFrame});
  std::vector<Points> all;
  for (int frame : {scene.firstFrame, (scene.firstFrame + scene.lastFrame) / 2, scene.lastFrame}) {
    host.playFrame(frame);
    for (const ObjectMesh& mesh : meshes) {
      all.emplace_back();
      host.worldPoints(host.itemId(mesh.item), all.back());
    }
  }
  EXPECT_TRUE(host.host().logged("module").empty()) << generation.label() << ": " << host.host().logged("module").front();
  return all;
}

bool sameBits(const std::vector<Points>& a, const std::vector<Points>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size() || std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(Vec3)) != 0) {
      return false;
    }
  }
  return true;
}

TEST(ExamplesInEveryGeneration, PlayToTheSamePoints) {
  const std::filesystem::path folder = std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "examples";
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++examples;
    const std::vector<Points> reference = play(entry.path(), {});
    ASSERT_FALSE(reference.empty()) << entry.path();
    for (const simhost::HostGeneration& generation : simhost::allHostGenerations()) {
      if (generation == simhost::HostGeneration{}) continue;
      EXPECT_TRUE(sameBits(play(entry.path(), generation), reference))
          << entry.path().filename() << " under " << generation.label();
    }
  }
  EXPECT_GE(examples, 5);
}

}  // namespace
