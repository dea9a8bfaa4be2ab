// Every example gives the same bytes whatever the host does with its freedoms:
// the points evaluated in order, backwards or shuffled, and the scene baked
// as a render node bakes it (render mode, no interface services). A few
// frames around the middle of each example, the first of them binding every
// point in that order.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/scene_reader.h"
#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

class EvaluationOrders : public ::testing::TestWithParam<const char*> {};

// Runs flexhost on a scene, OBJ and MDD output only, into folder/name.
void runScene(TempFolder& folder, const std::filesystem::path& scene, const std::string& frames,
              const std::string& name, const std::vector<std::string>& options) {
  std::vector<std::string> arguments{"run",   scene.string(), "--frames", frames, "--out", (folder / name).string(),
                                     "--no-png", "--no-preview", "--mdd", (folder / name / "mdd").string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const ProcessResult result = runFlexhost(arguments, folder.path());
  ASSERT_EQ(result.status, 0) << name << ": " << result.err;
  EXPECT_TRUE(result.err.empty()) << name << ": " << result.err;
}

// Every OBJ and MDD file of folder/reference is byte for byte the same in folder/name.
std::size_t expectSameFiles(TempFolder& folder, const std::string& reference, const std::string& name) {
  std::size_t compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / reference)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".obj" && extension != ".mdd") continue;
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder / reference);
    EXPECT_TRUE(readText(folder / name / relative) == readText(entry.path())) << name << ": " << relative.string();
    ++compared;
  }
  return compared;
}

// In every order the same bytes as in order. A render node bakes the scene as
// the workstation saved it (the rest spline with the six decimals of the
// settings text): the same bytes as the workstation playing that saved scene.
TEST_P(EvaluationOrders, EveryOrderAndARenderNodeWriteTheSameBytes) {
  TempFolder folder;
  const std::filesystem::path file = examplePath(GetParam());
  const SceneDescription scene = readSceneFile(file);
  const int middle = (scene.firstFrame + scene.lastFrame) / 2;
  const std::string frames = std::to_string(std::max(scene.firstFrame, middle - 2)) + "-" + std::to_string(middle + 2);
  runScene(folder, file, frames, "in", {"--eval-order", "in"});
  runScene(folder, file, frames, "reversed", {"--eval-order", "reversed"});
  runScene(folder, file, frames, "shuffled", {"--eval-order", "shuffled:41"});
  EXPECT_GE(expectSameFiles(folder, "in", "reversed"), 5u);
  expectSameFiles(folder, "in", "shuffled");

  runScene(folder, file, frames, "render", {"--render"});
  runScene(folder, folder / "in" / file.filename(), frames, "saved", {});
  EXPECT_GE(expectSameFiles(folder, "saved", "render"), 5u);
}

INSTANTIATE_TEST_SUITE_P(All, EvaluationOrders,
                         ::testing::Values("bend.json", "twist.json", "slide.json", "slide_panel.json",
                                           "weightmap.json", "two_splines.json", "workflow.json"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace flexhost::test
