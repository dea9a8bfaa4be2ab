// `flexhost panel`: bad input is one line and exit status 2 with nothing
// written; a script plays on the real panels of the module, writes a picture
// after each step and saves the scene as the panel left it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace flexhost::test
