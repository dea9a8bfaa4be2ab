// Panel scripts: every kind of step is read with its values, and every
// mistake is one line that names the file and the step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/panel_script.h"
#include "lwsdk/lw_panel.h"
#include "scene/scene_description.h"

namespace flexhost {
namespace {

// Wraps the step objects in a top-level "steps" array and reads them as a file named script.json,
// so places and messages refer to that name.
PanelScript read(const std::string& steps) {
  return readPanelScriptText("{\"steps\": [" + steps + "]}", "script.json");
}

TEST(PanelScript, ReadsEveryKindOfStepWithItsValues) {
  const PanelScript script = read(R"js(
    {"press": "Transform"},
    {"press": "E", "beside": "Position", "nth": 2, "shift": true, "picture": false},
    {"answer": "cancel"},
    {"click": [10, -3], "button": "right", "ctrl": true},
    {"menu": 2},
    {"drag": [1, 2, 30, 40]},
    {"type": "Spline"},
    {"keystroke": "Esc"},
    {"keystroke": 65},
    {"enter": "Display Quality", "text": "0"},
    {"choose": "Weight Map", "entry": 1},
    {"menu": "cancel"},
    {"wait": 250},
    {"close": true},
    {"open": true},
    {"frame": -4},
    {"move": "AnchorPoint (2)", "position": [1, 2, 3], "rotation": [90, 0, 0]},
    {"envelope": [{"frame": 0, "value": 0}, {"frame": 48, "value": 2.5}]}
  )js");
  // Eighteen steps, covering both forms of "menu" and of "keystroke".
  ASSERT_EQ(script.steps.size(), 18u);
  const auto& s = script.steps;

  EXPECT_EQ(s[0].kind, StepKind::Press);
  EXPECT_EQ(s[0].label, "Transform");
  // A press with no "nth" or "picture" gets nth 1 and picture true.
  EXPECT_EQ(s[0].nth, 1);
  EXPECT_TRUE(s[0].picture);

  EXPECT_EQ(s[1].beside, "Position");
  EXPECT_EQ(s[1].nth, 2);
  // "shift": true is stored as the LWMOUSE_QUAL1 qualifier bit.
  EXPECT_EQ(s[1].qualifiers, LWMOUSE_QUAL1);
  EXPECT_FALSE(s[1].picture);

  EXPECT_EQ(s[2].kind, StepKind::Answer);
  // The answer "cancel" is stored as ok false.
  EXPECT_FALSE(s[2].ok);

  EXPECT_EQ(s[3].kind, StepKind::Click);
  // The button "right" is stored as 2, and "ctrl" as the LWMOUSE_QUAL2 bit.
  EXPECT_EQ(std::vector<int>({s[3].x, s[3].y, s[3].button, s[3].qualifiers}),
            std::vector<int>({10, -3, 2, LWMOUSE_QUAL2}));
  EXPECT_EQ(s[4].number, 2);
  EXPECT_EQ(std::vector<int>({s[5].x, s[5].y, s[5].x2, s[5].y2}), std::vector<int>({1, 2, 30, 40}));
  EXPECT_EQ(s[6].text, "Spline");
  // A named keystroke becomes its key code: "Esc" gives 27, while a number such as 65 is kept as
  // given.
  EXPECT_EQ(s[7].number, 27);
  EXPECT_EQ(s[8].number, 65);
  EXPECT_EQ(s[9].label, "Display Quality");
  EXPECT_EQ(s[9].text, "0");
  EXPECT_EQ(s[10].number, 1);
  // "menu": "cancel" is stored as number -1 with no text.
  EXPECT_EQ(s[11].number, -1);
  EXPECT_TRUE(s[11].text.empty());
  EXPECT_EQ(s[12].number, 250);
  EXPECT_EQ(s[13].kind, StepKind::Close);
  EXPECT_EQ(s[14].kind, StepKind::Open);
  EXPECT_EQ(s[15].number, -4);

  EXPECT_EQ(s[16].item, "AnchorPoint (2)");
  ASSERT_TRUE(s[16].position && s[16].rotation);
  EXPECT_EQ((*s[16].position)[2], 3.0);
  // Components a move step does not give stay empty optionals.
  EXPECT_FALSE(s[16].scale);

  ASSERT_EQ(s[17].keys.size(), 2u);
  EXPECT_EQ(s[17].keys[1].frame, 48.0);
  EXPECT_EQ(s[17].keys[1].value, 2.5);
  // Each step keeps its place in the form "steps[n]", the same form the error messages use.
  EXPECT_EQ(s[17].place, "steps[17]");
}

// A script that must be refused, with a piece of text its error message has to contain.
struct BadScript {
  const char* text;
  const char* problem;  // the message also names the file
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

// Each bad script must throw SceneError with a one-line message that starts with the file name and
// contains the expected piece.
TEST_P(BadScripts, OneLineNamingFileAndPlace) {
  try {
    readPanelScriptText(GetParam().text, "bad.json");
    FAIL() << "accepted: " << GetParam().text;
  } catch (const SceneError& e) {
    const std::string message = e.what();
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with the file name.
    EXPECT_EQ(message.rfind("bad.json", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// The cases cover several groups. Invalid JSON is reported with line and column. Other cases check
// the top-level shape, duplicate and unknown keys, and each action's own value checks. Ordering is
// checked too: an answer, or a menu choice as the first step, needs a step before it, and envelope
// frames must strictly increase, so two keys at frame 5 are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScripts,
    ::testing::Values(
        BadScript{"{\"steps\": [}", "bad.json:1:12: invalid JSON"},
        BadScript{"[]", "expected an object"},
        BadScript{"{\"step\": []}", "unknown key \"step\""},
        BadScript{"{\"steps\": [{\"press\": \"A\"}], \"steps\": []}", "appears twice"},
        BadScript{"{\"steps\": [42]}", "steps[0]: expected a step object"},
        BadScript{"{\"steps\": [{\"pres\": \"Add\"}]}", "steps[0]: expected one of the actions \"press\""},
        BadScript{"{\"steps\": [{\"press\": \"Add\", \"click\": [1, 2]}]}", "one action per step"},
        BadScript{"{\"steps\": [{\"press\": \"Add\", \"entry\": 1}]}", "unknown key \"entry\" for a \"press\" step"},
        BadScript{"{\"steps\": [{\"press\": \"\"}]}", "steps[0].press: expected a text that is not empty"},
        BadScript{"{\"steps\": [{\"press\": \"Add\", \"nth\": 0}]}", "steps[0].nth: expected a whole number from 1"},
        BadScript{"{\"steps\": [{\"click\": [1]}]}", "steps[0].click: expected an array of 2 panel coordinates"},
        BadScript{"{\"steps\": [{\"click\": [1, 2], \"button\": \"left-ish\"}]}", "expected \"left\", \"middle\""},
        BadScript{"{\"steps\": [{\"keystroke\": \"F13\"}]}", "expected a key code or one of"},
        BadScript{"{\"steps\": [{\"enter\": \"Display Quality\"}]}", "missing key \"text\""},
        BadScript{"{\"steps\": [{\"choose\": \"Weight Map\", \"entry\": -1}]}", "steps[0].entry"},
        BadScript{"{\"steps\": [{\"press\": \"Delete\"}, {\"answer\": \"yes\"}]}",
                  "steps[1].answer: expected \"ok\" or \"cancel\", not \"yes\""},
        BadScript{"{\"steps\": [{\"answer\": \"ok\"}]}", "steps[0]: an answer needs a step before it"},
        BadScript{"{\"steps\": [{\"menu\": 1}]}", "steps[0]: an answer needs a step before it"},
        BadScript{"{\"steps\": [{\"close\": false}]}", "steps[0].close: expected true"},
        BadScript{"{\"steps\": [{\"wait\": 1.5}]}", "steps[0].wait"},
        BadScript{"{\"steps\": [{\"move\": \"A1\"}]}", "expected at least one of \"position\""},
        BadScript{"{\"steps\": [{\"move\": \"A1\", \"position\": [1, 2]}]}", "steps[0].position"},
        BadScript{"{\"steps\": [{\"envelope\": []}]}", "steps[0].envelope: expected at least one key"},
        BadScript{"{\"steps\": [{\"envelope\": [{\"frame\": 5, \"value\": 0}, {\"frame\": 5, \"value\": 1}]}]}",
                  "steps[0].envelope[1].frame: frames must increase"}));

TEST(PanelScript, AMissingFileIsOneLineNamingIt) {
  try {
    readPanelScript("/nonexistent/script.json");
    FAIL();
  } catch (const SceneError& e) {
    // A read failure names the path exactly as given, followed by "cannot read".
    EXPECT_NE(std::string(e.what()).find("/nonexistent/script.json: cannot read"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace flexhost
