// A run keys the host's channels at the frames it can evaluate, not at every
// frame of the scene's own range: a scene ending at frame 1000000 played for
// two frames keys a handful, and still saves every line of its file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "player/lightwave_scene.h"
#include "player/scene_host.h"
#include "scene/scene_meshes.h"
#include "simhost/channel.h"
#include "simhost/host.h"
#include "temp_folder.h"

namespace flexhost {
namespace {

using test::readText;
using test::TempFolder;

const std::filesystem::path kSamples = "/usr/share/assimp/models/LWS";

TEST(KeyedFrames, ALongSceneIsKeyedOnlyUpToTheFramesPlayed) {
  TempFolder t;
  std::string text = readText(kSamples / "move_x.lws");
  const std::size_t at = text.find("LastFrame 60");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 12, "LastFrame 1000000");
  const std::filesystem::path scene = t.write("long.lws", text);
  std::filesystem::copy_file(kSamples / "simple_cube.lwo", t / "simple_cube.lwo");

  SceneSource source = readSceneSource(scene, FrameSpan{0, 1});
  const std::vector<ObjectMesh> meshes = loadSceneMeshes(source.description);
  SceneHost host(source.description, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{0, 1});
  const simhost::Item* cube = host.host().item(host.itemId("simple_cube"));
  ASSERT_NE(cube, nullptr);
  // Frames 0 and 1 (the scene's first frame is 1): nothing of the rest of the range.
  EXPECT_EQ(cube->channels.at(simhost::CH_X).keys().size(), 2u);
  host.playFrame(1);

  // What is saved is the file itself, every line of it.
  std::filesystem::create_directories(t / "out");
  saveScene(t / "out" / "long.lws", source, host.host(), [&] { return host.savedDescription(); });
  EXPECT_EQ(readText(t / "out" / "long.lws"), text);
}

}  // namespace
}  // namespace flexhost
