// LWS -> JSON -> LWS keeps LightWave's envelopes as they are: every sample
// scene's channels agree at every frame from -20 to 140, outside the scene's
// range too (repeat, offset repeat, oscillate, linear behaviours), and a
// scene played from the converted files gives the original's meshes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scene/lightwave/scene.h"
#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

// The LightWave sample scenes the Assimp package installs.
const std::filesystem::path kSamples = "/usr/share/assimp/models/LWS";
// Twenty frames before 0 and a range well past the samples' ends, so pre and post behaviours are
// played.
constexpr int kFirst = -20;
constexpr int kLast = 140;

// Sorted so the scenes run in the same order on each run.
std::vector<std::filesystem::path> sampleScenes() {
  std::vector<std::filesystem::path> scenes;
  for (const auto& entry : std::filesystem::directory_iterator(kSamples)) {
    if (entry.path().extension() == ".lws") scenes.push_back(entry.path());
  }
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

TEST(LightWaveRoundTrip, EverySampleSceneKeepsItsEnvelopesAtEveryFrame) {
  TempFolder t;
  // The object file sits next to the scene copies in the temporary folder.
  std::filesystem::copy_file(kSamples / "simple_cube.lwo", t / "simple_cube.lwo");
  const std::vector<std::filesystem::path> scenes = sampleScenes();
  // The test is written for exactly fourteen sample scenes.
  ASSERT_EQ(scenes.size(), 14u);
  for (const std::filesystem::path& original : scenes) {
    SCOPED_TRACE(original.filename().string());
    const std::string stem = original.stem().string();
    std::filesystem::copy_file(original, t / original.filename());
    // Both conversions write into folders that do not exist yet.
    const std::filesystem::path json = t / "json" / (stem + ".json");
    // Each round trip gets its own folder, named after the scene's stem.
    const std::filesystem::path back = t / "back" / stem / (stem + ".lws");
    const ProcessResult there = runFlexhost({"convert", (t / original.filename()).string(), json.string()}, t.path());
    ASSERT_EQ(there.status, 0) << there.err;
    const ProcessResult again = runFlexhost({"convert", json.string(), back.string()}, t.path());
    ASSERT_EQ(again.status, 0) << again.err;

    const lightwave::Scene a = lightwave::readScene(original);
    const lightwave::Scene b = lightwave::readScene(back);
    for (const lightwave::Item& item : a.items) {
      const lightwave::Item* other = nullptr;
      for (const lightwave::Item& candidate : b.items) {
        if (candidate.kind == item.kind && candidate.name == item.name) other = &candidate;
      }
      ASSERT_NE(other, nullptr) << item.name;
      // Cameras are compared on six channels, every other item on all kChannels.
      const std::size_t channels = item.kind == lightwave::ItemKind::Camera ? 6 : lightwave::kChannels;
      for (std::size_t c = 0; c < channels; ++c) {
        // The keys must match as data before they are compared by value.
        EXPECT_EQ(other->channels[c], item.channels[c]) << item.name << " channel " << c;
        for (int frame = kFirst; frame <= kLast; ++frame) {
          // Uses the original's rate: frame -20 at 30 fps is about -0.667 s.
          const double time = frame / a.framesPerSecond;
          // Exact equality, frame by frame, including frames outside the scene's range.
          ASSERT_EQ(lightwave::evaluate(other->channels[c], time), lightwave::evaluate(item.channels[c], time))
              << item.name << " channel " << c << " frame " << frame;
        }
      }
    }
  }
}

// The played meshes, not only the envelopes: the sample with the most
// behaviours, played from -20 to 140 from the LWS, the JSON and the LWS again.
TEST(LightWaveRoundTrip, AConvertedScenePlaysTheOriginalsMeshesOutsideItsRange) {
  TempFolder t;
  std::filesystem::copy_file(kSamples / "simple_cube.lwo", t / "simple_cube.lwo");
  // The sample with pre offset repeat and post oscillate behaviours, copied under a plain name.
  std::filesystem::copy_file(kSamples / "move_y_pre_ofrep_post_osc.lws", t / "scene.lws");
  ASSERT_EQ(runFlexhost({"convert", (t / "scene.lws").string(), (t / "scene.json").string()}, t.path()).status, 0);
  ASSERT_EQ(runFlexhost({"convert", (t / "scene.json").string(), (t / "back/scene.lws").string()}, t.path()).status, 0);
  const std::string frames = std::to_string(kFirst) + "-" + std::to_string(kLast);
  // EXPECT rather than ASSERT, so a failing play still lets the other two run.
  auto play = [&](const std::filesystem::path& scene, const std::string& out) {
    const ProcessResult result = runFlexhost(
        {"run", scene.string(), "--frames", frames, "--out", (t / out).string(), "--no-png", "--no-preview"}, t.path());
    EXPECT_EQ(result.status, 0) << result.err;
  };
  play(t / "scene.lws", "lws");
  play(t / "scene.json", "json");
  play(t / "back/scene.lws", "played_back");
  std::size_t compared = 0;
  // Each mesh of the LWS run must be byte for byte the same in the JSON run and the round-trip
  // run.
  for (const auto& entry : std::filesystem::directory_iterator(t / "lws")) {
    if (entry.path().extension() != ".obj") continue;
    const std::string name = entry.path().filename().string();
    const std::string expected = readText(entry.path());
    EXPECT_EQ(readText(t / "json" / name), expected) << name;
    EXPECT_EQ(readText(t / "played_back" / name), expected) << name;
    ++compared;
  }
  // One mesh per frame from -20 to 140: 140 - (-20) + 1 = 161 files.
  EXPECT_EQ(compared, static_cast<std::size_t>(kLast - kFirst + 1));
}

}  // namespace
}  // namespace flexhost::test
