// Every example played in every host generation moves every mesh point to
// exactly where the 7.5 host has it: a few frames of each (first, middle,
// last), compared bit for bit, which is what byte-identical OBJ files need.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "player/lightwave_scene.h"
#include "player/scene_host.h"
#include "scene/scene_meshes.h"
#include "simhost/host_generation.h"

namespace flexhost {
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
  const SceneSource source = readSceneSource(file);
  const SceneDescription& scene = source.description;
  const std::vector<ObjectMesh> meshes = loadSceneMeshes(scene);
  SceneHost host(scene, meshes, FLEXMORPH_MODULE_PATH, {scene.firstFrame, scene.lastFrame});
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

std::vector<std::string> exampleNames() {
  std::vector<std::string> names;
  const std::filesystem::path folder = std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "examples";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Hosts that read code page 932 texts, and those that read UTF-8: two tests
// per example, so that neither plays every generation alone.
struct ExampleAndEra {
  std::string example;
  bool utf8Hosts;
};

class ExampleInEveryGeneration : public ::testing::TestWithParam<ExampleAndEra> {};

TEST_P(ExampleInEveryGeneration, PlaysToTheSamePoints) {
  const std::filesystem::path file =
      std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "examples" / (GetParam().example + ".json");
  const std::vector<Points> reference = play(file, {});
  ASSERT_FALSE(reference.empty());
  int played = 0;
  for (const simhost::HostGeneration& generation : simhost::allHostGenerations()) {
    if (generation == simhost::HostGeneration{} || generation.readsUtf8() != GetParam().utf8Hosts) continue;
    EXPECT_TRUE(sameBits(play(file, generation), reference)) << "under " << generation.label();
    ++played;
  }
  EXPECT_GE(played, 3);
}

std::vector<ExampleAndEra> examplesAndEras() {
  std::vector<ExampleAndEra> all;
  for (const std::string& name : exampleNames()) {
    all.push_back({name, false});
    all.push_back({name, true});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleInEveryGeneration, ::testing::ValuesIn(examplesAndEras()),
                         [](const ::testing::TestParamInfo<ExampleAndEra>& info) {
                           return info.param.example + (info.param.utf8Hosts ? "_utf8_hosts" : "_code_page_hosts");
                         });

TEST(Examples, AreThere) { EXPECT_GE(exampleNames().size(), 5u); }

}  // namespace
}  // namespace flexhost
