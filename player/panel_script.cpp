/*
 * Parses a JSON panel script into a list of ScriptSteps. readPanelScriptText parses the document,
 * requires the "steps" array, and turns each element into a step with readStep. readStep finds the
 * single action key, rejects keys that the action's table row does not allow, then fills the
 * step's fields by kind through small readers that check ranges. Problems are reported through the
 * node's fail with its place, and a final pass refuses an answer or menu as the first step.
 */
#include "player/panel_script.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "lwsdk/lw_panel.h"
#include "scene/json_document.h"
#include "scene/json_node.h"
#include "scene/scene_description.h"

namespace flexhost {
namespace {

// A row of the action table: the key that names a step's action, the kind it maps to, and the
// extra keys such a step may carry.
struct Action {
  const char* key;
  StepKind kind;
  std::vector<const char*> options;  // keys allowed beside the action's own
};

// One action key per step; "picture" and "comment" are allowed on every step.
const std::array<Action, 15> kActions{{
    {"press", StepKind::Press, {"nth", "beside", "shift", "ctrl", "picture", "comment"}},
    {"click", StepKind::Click, {"button", "shift", "ctrl", "picture", "comment"}},
    {"drag", StepKind::Drag, {"button", "shift", "ctrl", "picture", "comment"}},
    {"type", StepKind::Type, {"picture", "comment"}},
    {"keystroke", StepKind::Keystroke, {"picture", "comment"}},
    {"enter", StepKind::Enter, {"text", "component", "picture", "comment"}},
    {"choose", StepKind::Choose, {"entry", "picture", "comment"}},
    {"menu", StepKind::Menu, {"picture", "comment"}},
    {"answer", StepKind::Answer, {"picture", "comment"}},
    {"wait", StepKind::Wait, {"picture", "comment"}},
    {"close", StepKind::Close, {"picture", "comment"}},
    {"open", StepKind::Open, {"picture", "comment"}},
    {"frame", StepKind::Frame, {"picture", "comment"}},
    {"move", StepKind::MoveItem, {"position", "rotation", "scale", "picture", "comment"}},
    {"envelope", StepKind::Envelope, {"picture", "comment"}},
}};

// Bounds for click and drag coordinates, and for a wait in milliseconds (3,600,000 is one hour).
constexpr std::int64_t kMaxCoordinate = 100000;
constexpr std::int64_t kMaxWait = 3'600'000;

std::string actionNames() {
  std::string names;
  for (const Action& action : kActions) names += (names.empty() ? "\"" : ", \"") + std::string(action.key) + "\"";
  return names;
}

// Checks the inclusive range before narrowing to int; every caller's bounds fit in int, so the
// cast keeps the value.
int readInt(const JsonNode& node, std::int64_t low, std::int64_t high) {
  const std::int64_t value = node.integer();
  if (value < low || value > high) {
    node.fail("expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return static_cast<int>(value);
}

std::string readNonEmpty(const JsonNode& node) {
  std::string text = node.text();
  if (text.empty()) node.fail("expected a text that is not empty");
  return text;
}

// Requires exactly `count` numbers, e.g. [10, 20] for a click or [10, 20, 30, 40] for a drag, each
// within ±100000.
std::vector<int> readCoordinates(const JsonNode& node, std::size_t count) {
  const std::vector<JsonNode> elements = node.elements();
  if (elements.size() != count) node.fail("expected an array of " + std::to_string(count) + " panel coordinates");
  std::vector<int> values;
  for (const JsonNode& e : elements) values.push_back(readInt(e, -kMaxCoordinate, kMaxCoordinate));
  return values;
}

// A key is either a name from the table (for example "Esc" gives 27) or a number from 1 to 65535.
int readKeyCode(const JsonNode& node) {
  static const std::map<std::string, int> named{{"Enter", 13}, {"Esc", 27}, {"Tab", 9}, {"Backspace", 8},
                                                {"Delete", 127}, {"Space", 32}};
  if (node.json().is_string()) {
    const auto it = named.find(node.text());
    if (it == named.end()) node.fail("expected a key code or one of \"Enter\", \"Esc\", \"Tab\", \"Backspace\", \"Delete\", \"Space\"");
    return it->second;
  }
  return readInt(node, 1, 0xFFFF);
}

// Close and open steps take only the literal true; false or any other value is rejected.
bool readTrue(const JsonNode& node) {
  if (!node.json().is_boolean() || !node.flag()) node.fail("expected true");
  return true;
}

// A string chooses a menu entry by its text, except "cancel", which becomes number -1 with empty
// text; a number chooses the entry by index, 0 to 10000.
void readMenu(const JsonNode& node, ScriptStep& step) {
  if (node.json().is_string()) {
    step.text = readNonEmpty(node);
    step.number = step.text == "cancel" ? -1 : 0;
    if (step.number == -1) step.text.clear();
    return;
  }
  step.number = readInt(node, 0, 10000);
}

void readAnswer(const JsonNode& node, ScriptStep& step) {
  const std::string answer = node.text();
  if (answer != "ok" && answer != "cancel") node.fail("expected \"ok\" or \"cancel\", not " + inQuotes(answer));
  step.ok = answer == "ok";
}

// Each key needs a frame and a value, and frames must strictly increase: frames 0 then 10 pass,
// while 10 then 10 is rejected. An empty array is refused.
void readEnvelope(const JsonNode& node, ScriptStep& step) {
  const std::vector<JsonNode> keys = node.elements();
  if (keys.empty()) node.fail("expected at least one key");
  for (const JsonNode& keyNode : keys) {
    keyNode.expectObject({"frame", "value"});
    StepKey key{keyNode.member("frame").number(), keyNode.member("value").number()};
    if (!step.keys.empty() && key.frame <= step.keys.back().frame) {
      keyNode.member("frame").fail("frames must increase from key to key");
    }
    step.keys.push_back(key);
  }
}

// Position, rotation and scale are each optional, but a move with none of them would change
// nothing and is rejected.
void readMove(const JsonNode& node, ScriptStep& step) {
  step.item = readNonEmpty(node.member("move"));
  if (auto v = node.find("position")) step.position = v->vector3();
  if (auto v = node.find("rotation")) step.rotation = v->vector3();
  if (auto v = node.find("scale")) step.scale = v->vector3();
  if (!step.position && !step.rotation && !step.scale) {
    node.fail("expected at least one of \"position\", \"rotation\" or \"scale\"");
  }
}

void readPress(const JsonNode& node, ScriptStep& step) {
  step.label = readNonEmpty(node.member("press"));
  if (auto nth = node.find("nth")) step.nth = readInt(*nth, 1, 1000);
  if (auto beside = node.find("beside")) step.beside = readNonEmpty(*beside);
}

// button maps "left", "middle" and "right" to 0, 1 and 2; shift and ctrl add their qualifier bit
// only when true, so false is the same as leaving them out.
void readPointer(const JsonNode& node, ScriptStep& step) {
  if (auto button = node.find("button")) {
    const std::string name = button->text();
    if (name == "left") step.button = 0;
    else if (name == "middle") step.button = 1;
    else if (name == "right") step.button = 2;
    else button->fail("expected \"left\", \"middle\" or \"right\", not " + inQuotes(name));
  }
  if (auto shift = node.find("shift"); shift && shift->flag()) step.qualifiers |= LWMOUSE_QUAL1;
  if (auto ctrl = node.find("ctrl"); ctrl && ctrl->flag()) step.qualifiers |= LWMOUSE_QUAL2;
}

ScriptStep readStep(const JsonNode& node) {
  if (!node.json().is_object()) node.fail("expected a step object such as {\"press\": \"Add\"}");
  const Action* action = nullptr;
  // Every action key is tried instead of stopping at the first, so a step naming two actions is
  // caught.
  for (const Action& candidate : kActions) {
    if (!node.has(candidate.key)) continue;
    if (action != nullptr) {
      node.fail("one action per step, not both " + inQuotes(action->key) + " and " + inQuotes(candidate.key));
    }
    action = &candidate;
  }
  if (action == nullptr) node.fail("expected one of the actions " + actionNames());
  // Each key present must be the action's own or one from its options row, so a misspelt option is
  // reported rather than ignored.
  for (const auto& [key, unused] : node.json().items()) {
    (void)unused;
    bool allowed = key == action->key;
    for (const char* option : action->options) allowed = allowed || key == option;
    if (!allowed) node.fail("unknown key " + inQuotes(key) + " for a " + inQuotes(action->key) + " step");
  }

  ScriptStep step;
  step.kind = action->kind;
  step.place = node.path();
  // Press, Enter, Choose and MoveItem also read sibling keys from the whole step node; the other
  // kinds read only this value.
  const JsonNode value = node.member(action->key);
  switch (step.kind) {
    case StepKind::Press:
      readPress(node, step);
      break;
    case StepKind::Click: {
      const std::vector<int> at = readCoordinates(value, 2);
      step.x = at[0];
      step.y = at[1];
      break;
    }
    case StepKind::Drag: {
      const std::vector<int> at = readCoordinates(value, 4);
      step.x = at[0];
      step.y = at[1];
      step.x2 = at[2];
      step.y2 = at[3];
      break;
    }
    case StepKind::Type: step.text = value.text(); break;
    case StepKind::Keystroke: step.number = readKeyCode(value); break;
    case StepKind::Enter:
      step.label = readNonEmpty(value);
      step.text = node.member("text").text();
      if (auto component = node.find("component")) step.number = readInt(*component, 0, 2);
      break;
    case StepKind::Choose:
      step.label = readNonEmpty(value);
      step.number = readInt(node.member("entry"), 0, 10000);
      break;
    case StepKind::Menu: readMenu(value, step); break;
    case StepKind::Answer: readAnswer(value, step); break;
    case StepKind::Wait: step.number = readInt(value, 0, kMaxWait); break;
    case StepKind::Close:
    case StepKind::Open: readTrue(value); break;
    case StepKind::Frame: step.number = readInt(value, -1'000'000, 1'000'000); break;
    case StepKind::MoveItem: readMove(node, step); break;
    case StepKind::Envelope: readEnvelope(value, step); break;
  }
  // Pointer options are read only for these three kinds; other kinds may not carry them, since the
  // options check above already refused them.
  if (step.kind == StepKind::Click || step.kind == StepKind::Drag || step.kind == StepKind::Press) {
    readPointer(node, step);
  }
  // picture defaults to true in ScriptStep, so only an explicit false skips the pictures after a
  // step.
  if (auto picture = node.find("picture")) step.picture = picture->flag();
  return step;
}

}  // namespace

PanelScript readPanelScriptText(const std::string& text, const std::filesystem::path& file) {
  const std::string fileName = file.string();
  const nlohmann::json document = parseJsonDocument(text, fileName);
  const JsonNode root(document, fileName);
  root.expectObject({"steps"});
  PanelScript script;
  script.file = file;
  for (const JsonNode& stepNode : root.member("steps").elements()) script.steps.push_back(readStep(stepNode));
  // An answer belongs to the question the step before it asks.
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const StepKind kind = script.steps[i].kind;
    // Answer and menu steps respond to the step before them, so one at index 0 has nothing to
    // answer and ends the read with a SceneError naming the file and place.
    if ((kind == StepKind::Answer || kind == StepKind::Menu) && i == 0) {
      throw SceneError(fileName + ": " + script.steps[i].place + ": an answer needs a step before it that asks");
    }
  }
  return script;
}

PanelScript readPanelScript(const std::filesystem::path& file) {
  return readPanelScriptText(readWholeFile(file), file);
}

}  // namespace flexhost
