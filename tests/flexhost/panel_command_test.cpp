// `flexhost panel`: bad input is one line and exit status 2 with nothing
// written; a script plays on the real panels of the module, writes a picture
// after each step and saves the scene as the panel left it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

const char* const kScene = R"({
  "frames": {"first": 0, "last": 4, "fps": 24},
  "items": [
    {"name": "Rail", "type": "null"},
    {"name": "A0", "type": "null", "parent": "Rail", "position": [0, 0, 0], "scale": [1, 1, 2]},
    {"name": "A1", "type": "null", "parent": "Rail", "position": [0, 0, 2], "scale": [1, 1, 2]},
    {"name": "Lamp", "type": "light"},
    {"name": "Tube", "type": "object", "mesh": {"tube": {"length": 2, "radius": 0.1, "rings": 3, "segments": 4}}}
  ],
  "servers": [
    {"server": "Bendrail", "item": "Rail", "anchors": ["A0", "A1"]},
    {"server": "Flexwarp", "item": "Tube", "splines": ["Rail"]}
  ]
})";

struct BadPanelCase {
  const char* what;
  std::string script;  // empty: no --script
  std::string item;
  std::string namedFile;
  std::string problem;
};

class BadPanelInput : public ::testing::TestWithParam<BadPanelCase> {};

TEST_P(BadPanelInput, OneLineExitTwoNothingWritten) {
  const BadPanelCase& c = GetParam();
  TempFolder folder;
  const auto scene = folder.write("scene.json", kScene);
  std::vector<std::string> arguments{"panel", scene.string(), c.item, "--out", (folder / "out").string()};
  if (!c.script.empty()) {
    arguments.push_back("--script");
    arguments.push_back(folder.write("script.json", c.script).string());
  }
  const ProcessResult result = runFlexhost(arguments, folder.path());
  EXPECT_EQ(result.status, 2) << c.what << ": " << result.err;
  std::string message = result.err;
  if (!message.empty() && message.back() == '\n') message.pop_back();
  EXPECT_EQ(message.find('\n'), std::string::npos) << c.what << ": " << result.err;
  EXPECT_NE(message.find(c.namedFile), std::string::npos) << c.what << ": " << message;
  EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
  EXPECT_FALSE(std::filesystem::exists(folder / "out")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPanelInput,
    ::testing::Values(
        BadPanelCase{"script_that_does_not_parse", "{\"steps\": [\n  {\"press\": \"Add\"},,\n]}", "Rail",
                     "script.json:2:", "invalid JSON"},
        BadPanelCase{"unknown_action", "{\"steps\": [{\"push\": \"Add\"}]}", "Rail", "script.json",
                     "steps[0]: expected one of the actions"},
        BadPanelCase{"answer_first", "{\"steps\": [{\"answer\": \"ok\"}]}", "Rail", "script.json",
                     "an answer needs a step before it"},
        BadPanelCase{"unknown_item", "", "Nowhere", "scene.json", "no item \"Nowhere\""},
        BadPanelCase{"item_without_server", "", "Lamp", "scene.json", "\"Lamp\" carries no Bendrail or Flexwarp"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PanelCommand, AMissingScriptFileIsBadInput) {
  TempFolder folder;
  const auto scene = folder.write("scene.json", kScene);
  const ProcessResult result = runFlexhost(
      {"panel", scene.string(), "Rail", "--script", (folder / "absent.json").string(), "--out", (folder / "out").string()},
      folder.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("absent.json: cannot read"), std::string::npos) << result.err;
}

std::vector<std::string> pictureNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::array<double, 3>> objPoints(const std::filesystem::path& file) {
  std::vector<std::array<double, 3>> points;
  std::istringstream in(readText(file));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("v ", 0) != 0) continue;
    std::istringstream values(line.substr(2));
    std::array<double, 3> p{};
    values >> p[0] >> p[1] >> p[2];
    points.push_back(p);
  }
  return points;
}

// The spline object's panel and its Add dialog, driven as a user does: the
// tab and the dialog's OK by their captions, a list row by where it stands.
TEST(PanelCommand, AnAnchorAddedThroughTheDialogIsInTheSavedScene) {
  TempFolder folder;
  const auto script = folder.write("add.json", R"({"steps": [
    {"press": "Anchor Point"},
    {"click": [40, 74], "comment": "the second row, A1"},
    {"press": "Add"},
    {"enter": "Name", "text": "Tip"},
    {"press": "OK"}
  ]})");
  const ProcessResult result = runFlexhost(
      {"panel", examplePath("bend.json").string(), "Rail", "--script", script.string(), "--out", (folder / "out").string()},
      folder.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.err.empty()) << result.err;
  EXPECT_NE(result.out.find("Bendrail - Rail"), std::string::npos) << result.out;
  // The panel after every step; the dialog beside it while it is open.
  EXPECT_EQ(pictureNames(folder / "out"),
            (std::vector<std::string>{"step-000.png", "step-001.png", "step-002.png", "step-003-dialog.png",
                                      "step-003.png", "step-004-dialog.png", "step-004.png", "step-005.png"}));

  const nlohmann::json saved = nlohmann::json::parse(readText(folder / "out" / "bend.json"));
  const nlohmann::json* tip = nullptr;
  for (const auto& item : saved["items"]) {
    if (item["name"] == "Tip") tip = &item;
  }
  ASSERT_NE(tip, nullptr) << saved["items"].dump();
  EXPECT_EQ((*tip)["parent"], "Rail");
  EXPECT_EQ((*tip)["type"], "null");
  const auto& lines = saved["servers"][0]["settings"];
  EXPECT_NE(std::find(lines.begin(), lines.end(), "spList.Count : 5"), lines.end()) << lines.dump();
  // After A1, before A2.
  const std::string text = lines.dump();
  EXPECT_LT(text.find("name : A1"), text.find("name : Tip"));
  EXPECT_LT(text.find("name : Tip"), text.find("name : A2"));

  // The saved scene plays.
  const ProcessResult played =
      runFlexhost({"run", (folder / "out" / "bend.json").string(), "--frames", "0-1", "--no-png", "--no-preview", "--out",
                   (folder / "played").string()},
                  folder.path());
  EXPECT_EQ(played.status, 0) << played.err;
}

struct FailedStepCase {
  const char* what;
  const char* steps;
  const char* problem;
};

class FailedStep : public ::testing::TestWithParam<FailedStepCase> {};

// A step that cannot be done names itself; the rest is still written.
TEST_P(FailedStep, NamesTheStepExitsOneAndStillWrites) {
  TempFolder folder;
  const auto script = folder.write("script.json", std::string("{\"steps\": [") + GetParam().steps + "]}");
  const ProcessResult result = runFlexhost(
      {"panel", examplePath("bend.json").string(), "Rail", "--script", script.string(), "--out", (folder / "out").string()},
      folder.path());
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find(GetParam().problem), std::string::npos) << result.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "out" / "bend.json"));
  EXPECT_TRUE(std::filesystem::exists(folder / "out" / "step-001.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedStep,
    ::testing::Values(
        FailedStepCase{"no_such_caption", R"({"press": "Anchor Point"}, {"press": "Explode"})",
                       "script.json: steps[1]: no control or text \"Explode\" on \"Bendrail - Rail\""},
        FailedStepCase{"answer_without_question", R"({"press": "Anchor Point"}, {"answer": "ok"})",
                       "steps[0]: no question was asked"},
        FailedStepCase{"dialog_left_open", R"({"press": "Anchor Point"}, {"press": "Add"})",
                       "closed by the host, the script ran out"},
        FailedStepCase{"envelope_without_editor", R"({"envelope": [{"frame": 0, "value": 1}]})",
                       "steps[0]: no envelope editor is open"},
        FailedStepCase{"unknown_item", R"({"move": "Nowhere", "position": [0, 0, 0]})",
                       "steps[0]: no item \"Nowhere\""}),
    [](const auto& info) { return std::string(info.param.what); });

// The slide of slide.json, its offset keyed by hand through the panel's
// Position parameter, played with a module that lives elsewhere than
// flexhost: the same meshes as the scene that gives the keys as options.
TEST(PanelCommand, ASlideKeyedThroughThePanelPlaysWithAModuleFromElsewhere) {
  TempFolder folder;
  const ProcessResult keyed =
      runFlexhost({"panel", examplePath("slide_panel.json").string(), "Rail", "--script",
                   examplePath("panels/slide_keys.json").string(), "--out", (folder / "keyed").string()},
                  folder.path());
  ASSERT_EQ(keyed.status, 0) << keyed.err;

  const std::filesystem::path elsewhere = folder / "other-checkout" / "build";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::copy_file(std::filesystem::path(FLEXHOST_EXECUTABLE).parent_path() / "Flexmorph.p",
                             elsewhere / "Flexmorph.p");
  const ProcessResult played =
      runFlexhost({"run", (folder / "keyed" / "slide_panel.json").string(), "--frames", "36-72", "--no-png", "--no-preview", "--out",
                   (folder / "played").string(), "--module", (elsewhere / "Flexmorph.p").string()},
                  folder.path());
  ASSERT_EQ(played.status, 0) << played.err;
  const ProcessResult reference = runFlexhost(
      {"run", examplePath("slide.json").string(), "--frames", "36-72", "--no-png", "--no-preview", "--out", (folder / "options").string()},
      folder.path());
  ASSERT_EQ(reference.status, 0) << reference.err;

  for (const char* frame : {"Worm_0036.obj", "Worm_0072.obj"}) {
    const auto a = objPoints(folder / "played" / frame);
    const auto b = objPoints(folder / "options" / frame);
    ASSERT_EQ(a.size(), b.size()) << frame;
    ASSERT_FALSE(a.empty());
    double worst = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (std::size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a[i][k] - b[i][k]));
    }
    // The saved rest spline has six decimals.
    EXPECT_LT(worst, 1e-5) << frame;
  }
  // The worm has moved along the spline between the two frames: the keys took.
  EXPECT_GT(std::abs(objPoints(folder / "played" / "Worm_0072.obj")[0][2] -
                     objPoints(folder / "played" / "Worm_0036.obj")[0][2]),
            1.0);
}

// The workflow of docs/workflow.md: from one tube with Flexwarp, a spline
// object added through the deformer's panel, its anchors keyed and its rest
// position set through its own panel; played, the tube follows the bend.
TEST(PanelCommand, TheWholeWorkflowThroughThePanelsBendsTheTube) {
  TempFolder folder;
  const ProcessResult added =
      runFlexhost({"panel", examplePath("workflow.json").string(), "Tube", "--script",
                   examplePath("panels/workflow_add_spline.json").string(), "--out", (folder / "1").string()},
                  folder.path());
  ASSERT_EQ(added.status, 0) << added.err;
  // The spline object's panel opened beside the deformer's.
  EXPECT_TRUE(std::filesystem::exists(folder / "1" / "step-002-dialog.png"));
  const ProcessResult bent =
      runFlexhost({"panel", (folder / "1" / "workflow.json").string(), "Spline", "--script",
                   examplePath("panels/workflow_bend.json").string(), "--out", (folder / "2").string()},
                  folder.path());
  ASSERT_EQ(bent.status, 0) << bent.err;
  const ProcessResult played = runFlexhost(
      {"run", (folder / "2" / "workflow.json").string(), "--no-png", "--no-preview", "--out", (folder / "3").string()}, folder.path());
  ASSERT_EQ(played.status, 0) << played.err;

  const auto rest = objPoints(folder / "3" / "Tube_0000.obj");
  const auto end = objPoints(folder / "3" / "Tube_0024.obj");
  ASSERT_EQ(rest.size(), end.size());
  ASSERT_FALSE(rest.empty());
  // At the rest frame the tube is as modelled: along Z from 0 to 1.
  double lowest = 1.0, highest = 0.0, widest = 0.0;
  for (const auto& p : rest) {
    lowest = std::min(lowest, p[2]);
    highest = std::max(highest, p[2]);
    widest = std::max(widest, std::hypot(p[0], p[1]));
  }
  EXPECT_NEAR(lowest, 0.0, 1e-6);
  EXPECT_NEAR(highest, 1.0, 1e-6);
  EXPECT_NEAR(widest, 0.06, 1e-6);
  // At frame 24 the tube's end rings are centred on the anchors: the first
  // where it was, the second swung aside to (0.55, 0, 0.75).
  const std::size_t ring = 12;  // the example's tube: rings of 12 points
  const auto centre = [&](std::size_t first) {
    std::array<double, 3> c{};
    for (std::size_t i = first; i < first + ring; ++i) {
      for (std::size_t k = 0; k < 3; ++k) c[k] += end[i][k] / static_cast<double>(ring);
    }
    return c;
  };
  const std::array<double, 3> nearCentre = centre(0);
  const std::array<double, 3> farCentre = centre(end.size() - ring);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(nearCentre[k], 0.0, 1e-6) << k;
  EXPECT_NEAR(farCentre[0], 0.55, 1e-4);
  EXPECT_NEAR(farCentre[1], 0.0, 1e-4);
  EXPECT_NEAR(farCentre[2], 0.75, 1e-4);
}

// flexhost reaches the module only as a plug-in: none of the module's code is linked into it.
TEST(PanelCommand, FlexhostHoldsNoneOfTheModulesCode) {
  const std::string bytes = readText(FLEXHOST_EXECUTABLE);
  ASSERT_GT(bytes.size(), 10000u);
  for (const char* name : {"11CurveObject", "14SplineDeformer", "12PanelWrapper", "activateSplineObjectHandler"}) {
    EXPECT_EQ(bytes.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace flexhost::test
