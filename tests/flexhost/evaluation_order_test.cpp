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

struct FlexhostRun {
  const char* name;
  std::vector<std::string> options;
};

class EvaluationOrders : public ::testing::TestWithParam<const char*> {};

TEST_P(EvaluationOrders, EveryOrderAndARenderNodeWriteTheSameBytes) {
  TempFolder folder;
  const std::filesystem::path file = examplePath(GetParam());
  const SceneDescription scene = readSceneFile(file);
  const int middle = (scene.firstFrame + scene.lastFrame) / 2;
  const std::string frames = std::to_string(std::max(scene.firstFrame, middle - 2)) + "-" + std::to_string(middle + 2);
  const FlexhostRun runs[] = {{"in", {"--eval-order", "in"}},
                      {"reversed", {"--eval-order", "reversed"}},
                      {"shuffled", {"--eval-order", "shuffled:41"}},
                      {"render", {"--render"}}};
  for (const FlexhostRun& run : runs) {
    std::vector<std::string> arguments{"run",       file.string(), "--frames", frames, "--out",
                                       (folder / run.name).string(), "--no-png", "--no-preview",
                                       "--mdd",     (folder / run.name / "mdd").string()};
    arguments.insert(arguments.end(), run.options.begin(), run.options.end());
    const ProcessResult result = runFlexhost(arguments, folder.path());
    ASSERT_EQ(result.status, 0) << run.name << ": " << result.err;
    EXPECT_TRUE(result.err.empty()) << run.name << ": " << result.err;
  }
  std::size_t compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "in")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".obj" && extension != ".mdd") continue;
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder / "in");
    const std::string expected = readText(entry.path());
    for (const FlexhostRun& run : runs) {
      EXPECT_TRUE(readText(folder / run.name / relative) == expected) << run.name << ": " << relative.string();
    }
    ++compared;
  }
  EXPECT_GE(compared, 5u);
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
