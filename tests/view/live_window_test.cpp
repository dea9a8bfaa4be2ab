// flexhost view in a real window on a virtual X display, driven by real
// input events (XTEST through xdotool) as a person would: open the spline
// object's panel from the item list, drag a value on it, scrub, save, quit;
// what the window shows is checked on screenshots of the display.

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "viewer/window_layout.h"
#include "live_window.h"
#include "render/drawn_text.h"
#include "scene/scene_reader.h"
#include "tests/temp_folder.h"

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
    display_ = std::make_unique<VirtualDisplay>(WindowLayout::kDefaultWidth, WindowLayout::kDefaultHeight);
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

// The rectangle at the end of a trace line: "item \"Rail\" \"Bendrail\" x y w h",
// "panel \"Title\" x y w h", "  control \"Label\" Type x y w h".
simhost::Rect rectOf(const std::string& line) {
  std::istringstream in(line.substr(line.rfind('"') + 1));
  if (line.find("control \"") != std::string::npos) {
    std::string type;
    in >> type;
  }
  simhost::Rect r;
  in >> r.x >> r.y >> r.w >> r.h;
  return r;
}

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The first control of that label and type in the latest description of the open panels.
std::optional<simhost::Rect> control(const std::vector<std::string>& lines, const std::string& label,
                                     const std::string& type) {
  std::optional<simhost::Rect> found;
  bool fresh = false;
  for (const std::string& line : lines) {
    if (line.rfind("panel ", 0) == 0) found.reset(), fresh = true;
    if (fresh && line.rfind("  control \"" + label + "\" " + type + " ", 0) == 0) {
      found = rectOf(line);
      fresh = false;
    }
  }
  return found;
}

int countIn(const Screenshot& shot, std::array<std::uint8_t, 3> colour, simhost::Rect r) {
  return shot.count(colour, r.x, r.y, r.x + r.w, r.y + r.h);
}

bool sameIn(const Screenshot& a, const Screenshot& b, simhost::Rect r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

TEST_F(LiveWindow, OpensTheSplinePanelDragsAValueScrubsSavesAndAsksBeforeLosingChanges) {
  const std::filesystem::path scene = example("bend.json");
  auto view = start(scene);
  ASSERT_TRUE(view->waitFor("ready", 20)) << errText();
  const WindowLayout layout;
  const simhost::Rect views = layout.views();
  const Screenshot first = screenshot("first");
  ASSERT_EQ(first.width, WindowLayout::kDefaultWidth);
  EXPECT_GT(countIn(first, kMeshColour, views), 500) << "the tube is drawn in the views";

  // The spline object's row of the item list opens its panel.
  const std::optional<std::string> rail = view->waitFor("item \"Rail\" \"Bendrail\"", 1);
  ASSERT_TRUE(rail);
  const simhost::Rect row = rectOf(*rail);
  input("mousemove " + at(row.x + row.w / 2, row.y + row.h / 2) + " click 1");
  const std::optional<std::string> opened = view->waitFor("panel \"Bendrail - Rail\"", 5);
  ASSERT_TRUE(opened) << "the panel opens";
  const simhost::Rect panel = rectOf(*opened);

  // Its second page: the tab right of "Anchor Point" at the top of the panel.
  std::size_t mark = view->lineCount();
  input("mousemove " + at(panel.x + 124, panel.y + 19) + " click 1");
  ASSERT_TRUE(view->waitFor("  control \"Fix Length\"", 5, mark)) << "the Transform page shows";
  const std::optional<simhost::Rect> fixLength = control(view->lines(), "Fix Length", "BoolControl");
  ASSERT_TRUE(fixLength);
  input("mousemove " + at(fixLength->x + fixLength->w - 9, fixLength->y + fixLength->h / 2) + " click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Screenshot before = screenshot("before-drag");
  // The window draws on its own schedule, slower under the sanitizer: take
  // pictures until the views show a change, for at most five seconds.
  const auto changedFrom = [&](const std::string& name, const Screenshot& from) {
    Screenshot shot = screenshot(name);
    for (int i = 0; i < 50 && sameIn(from, shot, views); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shot = screenshot(name);
    }
    return shot;
  };

  // Drag the Position value's drag button (right of its field) to the right;
  // the button hides and warps the pointer meanwhile.
  const std::optional<simhost::Rect> position = control(view->lines(), "", "FloatControl");
  ASSERT_TRUE(position);
  const std::string dragButton = at(position->x + position->w + 10, position->y + position->h / 2);
  input("mousemove " + dragButton + " mousedown 1");
  for (int i = 0; i < 6; ++i) {
    input("mousemove_relative -- 6 0");
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  input("mouseup 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Screenshot dragged = changedFrom("dragged", before);
  EXPECT_FALSE(sameIn(before, dragged, views)) << "the tube slid along the spline at once";
  EXPECT_FALSE(sameIn(before, dragged, {panel.x, panel.y, panel.w, panel.h})) << "the panel shows the new value";

  // Scrub to frame 24 on the timeline.
  const simhost::Rect bar = layout.scrubBar();
  input("mousemove " + at(layout.scrubX(24, 0, 48), bar.y + bar.h / 2) + " click 1");
  ASSERT_TRUE(view->waitFor("frame 24", 5)) << "scrubbing to frame 24";
  const Screenshot scrubbed = changedFrom("scrubbed", dragged);
  EXPECT_FALSE(sameIn(dragged, scrubbed, views)) << "the bent tube of frame 24";
  EXPECT_GT(countIn(scrubbed, {44, 70, 110}, {panel.x, panel.y - WindowLayout::kTitleBarHeight, panel.w, 4}), 100)
      << "the panel's window stays open in front";

  // Ctrl+S saves the scene as `flexhost run` writes it, with the dragged value.
  mark = view->lineCount();
  input("key ctrl+s");
  ASSERT_TRUE(view->waitFor("saved", 5, mark)) << errText();
  const std::string saved = readText(scene);
  EXPECT_NO_THROW(flexhost::readSceneFile(scene));
  EXPECT_NE(saved.find("\"fixLengthFlg : 1\""), std::string::npos) << saved;
  const std::size_t vparm = saved.find("\"VParm 0 ");
  ASSERT_NE(vparm, std::string::npos) << saved;
  EXPECT_GT(std::stod(saved.substr(vparm + 9)), 0.1) << "the Position value was dragged up";

  // Steady playback: the window's own counter, logged for the record.
  mark = view->lineCount();
  input("mousemove 100 100 key space");
  ASSERT_TRUE(view->waitFor("fps", 5, mark));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  input("key space");
  for (const std::string& line : view->lines())
    if (line.rfind("fps", 0) == 0) std::printf("bend.json playback: %s\n", line.c_str());
  std::fflush(stdout);

  // A change after saving: quitting asks, and "Don't Save" leaves the file as saved.
  input("mousemove " + dragButton + " mousedown 1");
  for (int i = 0; i < 2; ++i) {
    input("mousemove_relative -- 8 0");
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  input("mouseup 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  mark = view->lineCount();
  input("mousemove 100 100 key ctrl+q");
  ASSERT_TRUE(view->waitFor("question unsaved changes", 5, mark));
  EXPECT_FALSE(view->waitExit(0.5)) << "the window waits for the answer";
  const simhost::Rect dontSave = layout.questionButton(1);
  input("mousemove " + at(dontSave.x + dontSave.w / 2, dontSave.y + dontSave.h / 2) + " click 1");
  ASSERT_EQ(view->waitExit(5), 0) << errText();
  EXPECT_EQ(readText(scene), saved);
  EXPECT_EQ(errText(), "");
}

// Part of a screenshot as a picture, for finding text on it.
simhost::PixelBuffer cut(const Screenshot& shot, simhost::Rect r) {
  simhost::PixelBuffer part(r.w, r.h, {});
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      const auto c = shot.at(r.x + x, r.y + y);
      part.set(x, y, {c[0], c[1], c[2]});
    }
  return part;
}

// The window at its first size and made smaller as a user would drag its
// corner: each time the four views fill all the room the layout gives them,
// each named in its corner with its grid written, each showing the framed
// scene, and nothing of them outside. A click selects an item and its keys
// show on the timeline; the A key frames the scene again.
TEST_F(LiveWindow, TheFourViewsFillTheWindowAtEverySize) {
  constexpr std::array<std::uint8_t, 3> kViewBackground{48, 48, 48};
  constexpr std::array<std::uint8_t, 3> kKeyTick{230, 210, 90};
  auto view = start(example("twist.json"));
  ASSERT_TRUE(view->waitFor("ready", 20)) << errText();
  const struct {
    int width, height;
  } sizes[] = {{WindowLayout::kDefaultWidth, WindowLayout::kDefaultHeight}, {900, 640}};
  for (const auto& size : sizes) {
    if (size.width != WindowLayout::kDefaultWidth) {
      input("search --sync --name \"flexhost view\" windowsize " + std::to_string(size.width) + " " +
            std::to_string(size.height));
      ASSERT_TRUE(view->waitFor("layout " + std::to_string(size.width) + " " + std::to_string(size.height), 5))
          << "the window hears of its new size";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const std::string name = "size-" + std::to_string(size.width);
    const Screenshot shot = screenshot(name);
    ASSERT_GE(shot.width, size.width);
    const WindowLayout layout{size.width, size.height};
    const simhost::Rect views = layout.views();
    for (const flexhost::ViewPlace& place : layout.viewPlaces()) {
      const std::string viewName = flexhost::viewName(place.kind);
      const simhost::Rect r{place.x, place.y, place.w, place.h};
      EXPECT_GT(countIn(shot, kViewBackground, r), place.w * place.h / 2) << viewName << " at " << name;
      EXPECT_GT(countIn(shot, kMeshColour, r), 30) << "the bar is framed in " << viewName << " at " << name;
      const simhost::PixelBuffer corner = cut(shot, {place.x, place.y, 120, 24});
      EXPECT_EQ(flexhost::findDrawnText(corner, viewName).size(), 1u) << viewName << " at " << name;
      const simhost::PixelBuffer lower = cut(shot, {place.x, place.y + place.h - 24, 160, 24});
      EXPECT_EQ(flexhost::findDrawnText(lower, "Grid:").size(), 1u) << viewName << " at " << name;
    }
    // The views end where the list and the timeline begin.
    EXPECT_EQ(countIn(shot, kViewBackground, {views.w, 0, shot.width - views.w, shot.height}), 0) << name;
    EXPECT_EQ(countIn(shot, kViewBackground, {0, views.h, views.w, shot.height - views.h}), 0) << name;
    EXPECT_GT(countIn(shot, kViewBackground, {views.w - 8, views.h - 8, 8, 8}), 0) << "the views reach the corner at " << name;
  }

  // A1 is keyed at two frames: selecting it shows them as ticks on the timeline.
  const WindowLayout layout{900, 640};
  int index = -1, rows = 0;
  for (const std::string& line : view->lines()) {
    if (line.rfind("item \"", 0) != 0) continue;
    if (line.rfind("item \"A1\"", 0) == 0) index = rows;
    ++rows;
  }
  ASSERT_GE(index, 0);
  const simhost::Rect row = layout.itemRow(index);
  input("mousemove " + at(row.x + row.w / 2, row.y + row.h / 2) + " click 1");
  ASSERT_TRUE(view->waitFor("selected \"A1\"", 5));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const Screenshot selected = screenshot("selected");
  EXPECT_GT(countIn(selected, kKeyTick, layout.scrubBar()), 20) << "the keys of A1 on the timeline";
  const std::size_t mark = view->lineCount();
  input("mousemove " + at(layout.views().w / 4, layout.views().h / 4) + " key a");
  EXPECT_TRUE(view->waitFor("framed", 5, mark));
  input("key ctrl+q");
  EXPECT_EQ(view->waitExit(5), 0) << errText();
  EXPECT_EQ(errText(), "");
}

TEST_F(LiveWindow, ABrokenSceneIsOneMessageInTheWindowAndOnStandardError) {
  const std::filesystem::path scene = folder_.write("broken.json", "{\"frames\": {\"first\": 0, \"last\": 4}, \"items\": [");
  auto view = start(scene);
  ASSERT_TRUE(view->waitFor("error", 20));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Screenshot shot = screenshot("broken");
  const simhost::Rect status = WindowLayout{}.status();
  EXPECT_GT(shot.count({235, 90, 80}, status.x, status.y, status.x + status.w, status.y + status.h), 20)
      << "the message is shown in the status line in the error colour";
  input("mousemove 100 100 key ctrl+q");
  EXPECT_EQ(view->waitExit(5), 2);
  const std::string err = errText();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("broken.json"), std::string::npos) << err;
}

}  // namespace

namespace {

// A large mesh binds inside the first frame pass: the window keeps drawing,
// with a bar of the points bound so far, until the scene is ready.
TEST_F(LiveWindow, ALargeBindShowsItsProgressInTheWindow) {
  std::string text = readText(std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "examples" / "bend.json");
  const std::size_t rings = text.find("\"rings\": 41"), segments = text.find("\"segments\": 16");
  ASSERT_NE(rings, std::string::npos);
  ASSERT_NE(segments, std::string::npos);
  text.replace(segments, 14, "\"segments\": 120");
  text.replace(rings, 11, "\"rings\": 2500");  // 300000 points
  const std::filesystem::path scene = folder_.write("large.json", text);
  auto view = start(scene);
  ASSERT_TRUE(view->waitFor("binding 0 ", 20)) << errText();
  // Past the first step, so that the bar has something to show: any step after
  // the first line, which a fast bind may have passed before this asks.
  const std::vector<std::string> started = view->lines();
  const std::size_t first = static_cast<std::size_t>(
      std::find_if(started.begin(), started.end(), [](const std::string& l) { return l.rfind("binding 0 ", 0) == 0; }) -
      started.begin());
  ASSERT_TRUE(view->waitFor("binding ", 20, first + 1)) << errText();
  const std::size_t shownAt = view->lineCount();
  const Screenshot shot = screenshot("binding");
  const std::size_t afterShot = view->lineCount();
  ASSERT_TRUE(view->waitFor("ready", 30)) << errText();
  const std::vector<std::string> lines = view->lines();

  // Every line while binding says how far it got; they rise to the total, before the scene is shown.
  std::vector<std::pair<long, long>> progress;
  bool readyAfterBinding = false;
  for (const std::string& line : lines) {
    long done = 0, total = 0;
    if (std::sscanf(line.c_str(), "binding %ld %ld", &done, &total) == 2) progress.push_back({done, total});
    if (line == "ready") readyAfterBinding = !progress.empty() && progress.back().first == progress.back().second;
  }
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.back().second, 300000);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i].first, progress[i - 1].first);
  EXPECT_TRUE(readyAfterBinding);

  // The window draws before it traces: when the line before the screenshot
  // was a bind under way and no line came meanwhile, the bar was on screen.
  long done = 0, total = 0;
  if (afterShot == shownAt &&
      std::sscanf(lines[shownAt - 1].c_str(), "binding %ld %ld", &done, &total) == 2 && 0 < done && done < total) {
    const simhost::Rect views = WindowLayout{}.views();
    EXPECT_GT(countIn(shot, kMeshColour, {views.x + views.w / 2 - 183, views.y + views.h / 2 + 3, 366, 12}), 10)
        << "the bar shows in the middle of the views";
  } else {
    std::printf("the screenshot fell between two bind steps; its picture is not checked\n");
  }
  input("mousemove 100 100 key ctrl+q");
  EXPECT_EQ(view->waitExit(10), 0) << errText();
}

}  // namespace
