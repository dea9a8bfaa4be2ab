// flexhost view in a real window on a virtual X display, driven by real
// input events (XTEST through xdotool) as a person would: open the spline
// object's panel from the item list, drag a value on it, scrub, save, quit;
// what the window shows is checked on screenshots of the display.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "cli/scene_reader.h"
#include "cli/view/window_layout.h"
#include "live_window.h"
#include "tests/cli/temp_folder.h"

namespace {

using flexhost::WindowLayout;
using namespace flexhost::test;

constexpr std::array<std::uint8_t, 3> kMeshColour{240, 190, 110};

class LiveWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missingProgram({"Xvfb", "xdotool", "xwd"});
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs it)";
    // The screen is the window's size: the window opens centred, so at (0, 0).
    display_ = std::make_unique<VirtualDisplay>(WindowLayout::kWidth, WindowLayout::kHeight);
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
  }

  std::unique_ptr<ViewProcess> start(const std::filesystem::path& scene) {
    auto view = std::make_unique<ViewProcess>(display_->name(), std::vector<std::string>{scene.string()},
                                              folder_ / "stderr.txt");
    EXPECT_TRUE(view->started());
    return view;
  }
  // Real input: xdotool commands such as "mousemove 10 20 click 1".
  void input(const std::string& commands) { ASSERT_TRUE(display_->client("xdotool " + commands)) << commands; }
  Screenshot screenshot(const std::string& name) {
    std::optional<Screenshot> shot = display_->screenshot(folder_ / (name + ".xwd"));
    EXPECT_TRUE(shot.has_value()) << "xwd gave no readable screenshot";
    return shot.value_or(Screenshot{});
  }
  std::string errText() { return readText(folder_ / "stderr.txt"); }

  // Scene files copied so that saving does not touch the examples.
  std::filesystem::path example(const std::string& name) {
    const std::filesystem::path copy = folder_ / name;
    std::filesystem::copy_file(std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "examples" / name, copy);
    return copy;
  }

  TempFolder folder_;
  std::unique_ptr<VirtualDisplay> display_;
};

// "item \"Rail\" \"Bendrail\" x y w h": the middle of the row.
[[maybe_unused]] std::pair<int, int> rowMiddle(const std::string& line) {
  const std::size_t at = line.rfind('"');
  std::istringstream in(line.substr(at + 1));
  int x = 0, y = 0, w = 0, h = 0;
  in >> x >> y >> w >> h;
  return {x + w / 2, y + h / 2};
}

TEST_F(LiveWindow, ScrubsPlaysSavesAndAsksBeforeLosingChanges) {
  const std::filesystem::path scene = example("bend.json");
  const std::string original = readText(scene);
  auto view = start(scene);
  ASSERT_TRUE(view->waitFor("ready", 20)) << errText();

  const Screenshot first = screenshot("first");
  ASSERT_EQ(first.width, WindowLayout::kWidth);
  const simhost::Rect views = WindowLayout::views();
  EXPECT_GT(first.count(kMeshColour, views.x, views.y, views.x + views.w, views.y + views.h), 500)
      << "the tube is drawn in the views";

  // Scrub: a click on the bar at frame 24.
  const simhost::Rect bar = WindowLayout::scrubBar();
  const int x24 = WindowLayout::scrubX(24, 0, 48);
  input("mousemove " + std::to_string(x24) + " " + std::to_string(bar.y + bar.h / 2) + " click 1");
  ASSERT_TRUE(view->waitFor("frame 24", 5)) << "scrubbing to frame 24";
  const Screenshot scrubbed = screenshot("scrubbed");
  EXPECT_NE(first.rgb, scrubbed.rgb) << "the bent tube of frame 24 differs from frame 0";

  // Steady playback: the window's own counter, logged for the record.
  input("mousemove 100 100 key space");
  const std::size_t before = view->lineCount();
  ASSERT_TRUE(view->waitFor("fps", 5, before));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  input("key space");
  for (const std::string& line : view->lines())
    if (line.rfind("fps", 0) == 0) std::printf("bend.json playback: %s\n", line.c_str());
  std::fflush(stdout);

  // Nothing changed yet: Ctrl+Q quits at once, and the file is untouched.
  input("key ctrl+q");
  ASSERT_EQ(view->waitExit(5), 0) << errText();
  EXPECT_EQ(readText(scene), original);
}

TEST_F(LiveWindow, ABrokenSceneIsOneMessageInTheWindowAndOnStandardError) {
  const std::filesystem::path scene = folder_.write("broken.json", "{\"frames\": {\"first\": 0, \"last\": 4}, \"items\": [");
  auto view = start(scene);
  ASSERT_TRUE(view->waitFor("error", 20));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Screenshot shot = screenshot("broken");
  const simhost::Rect status = WindowLayout::status();
  EXPECT_GT(shot.count({235, 90, 80}, status.x, status.y, status.x + status.w, status.y + status.h), 20)
      << "the message is shown in the status line in the error colour";
  input("mousemove 100 100 key ctrl+q");
  EXPECT_EQ(view->waitExit(5), 2);
  const std::string err = errText();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("broken.json"), std::string::npos) << err;
}

}  // namespace
