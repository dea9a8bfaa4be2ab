/*
 * Plays a panel script against a module's options panel on the simulated host, gathering problems
 * and the pictures written. open shows the panel and keeps its title; play queues every step on
 * the panel input, then runs the whole queue, so step handlers fire later as callbacks. Each step
 * is queued together with the answers and menu choices that follow it, and afterStep checks the
 * log and leftover answers, then writes pictures.
 */
#include "player/panel_session.h"

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <optional>

#include "player/host_scene.h"
#include "render/drawn_text.h"
#include "simhost/envelope_service.h"
#include "simhost/messages_service.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"
#include "simhost/vparm_service.h"

namespace flexhost {
namespace {

using simhost::MouseButton;
using simhost::Panel;
using simhost::Rect;

// Script button 1 maps to middle, 2 to right, and 0 or any other value to left.
MouseButton mouseButton(int button) {
  return button == 1 ? MouseButton::Middle : button == 2 ? MouseButton::Right : MouseButton::Left;
}

std::pair<int, int> centre(Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// A step's target: a host control by its label when no row or count is
// asked for, else the text drawn on the panel, in reading order, on the row
// of the `beside` text and to its right when one is given.
std::optional<std::pair<int, int>> locate(const Panel& panel, const ScriptStep& step) {
  // Host controls are searched by label only when neither beside nor nth asks for more; hidden
  // controls are skipped, and an unmatched label falls through to the drawn text.
  if (step.beside.empty() && step.nth == 1) {
    for (const auto& control : panel.controls()) {
      if (!control->hidden() && control->label() == step.label) return centre(control->field());
    }
  }
  const simhost::PixelBuffer picture = panel.picture();
  std::vector<Rect> found = findDrawnText(picture, step.label);
  if (!step.beside.empty()) {
    // A label may be partly covered by its own field.
    const std::vector<Rect> rows = findDrawnText(picture, step.beside, TextMatch::Covered);
    if (rows.empty()) return std::nullopt;
    const Rect row = rows.front();
    // Keeps matches that start at or right of the row text's right edge with their middle within 4
    // pixels of the row: with the row at y 100, height 12, a match centred at 115 stays and one at
    // 117 goes.
    std::erase_if(found, [&](const Rect& r) {
      const int middle = r.y + r.h / 2;
      return r.x < row.x + row.w || middle < row.y - 4 || middle > row.y + row.h + 4;
    });
  }
  if (found.size() < static_cast<std::size_t>(step.nth)) return std::nullopt;
  return centre(found[static_cast<std::size_t>(step.nth - 1)]);
}

std::string describeTarget(const ScriptStep& step) {
  std::string what = "control or text \"" + step.label + "\"";
  if (!step.beside.empty()) what += " beside \"" + step.beside + "\"";
  if (step.nth > 1) what += " (match " + std::to_string(step.nth) + ")";
  return what;
}

}  // namespace

PanelSession::PanelSession(simhost::Host& host, LWInstance instance, std::filesystem::path pictureFolder)
    : host_(host), instance_(instance), pictureFolder_(std::move(pictureFolder)) {}

// The title kept here tells the main panel apart from dialogs in later pictures; step 0's pictures
// show the panel before any step runs.
bool PanelSession::open() {
  if (!host_.openOptions(instance_)) {
    problems_.push_back("the module has no options entry for this server");
    return false;
  }
  Panel* panel = host_.panels().topmost();
  if (panel == nullptr) {
    problems_.push_back("the module opened no panel");
    return false;
  }
  title_ = panel->title();
  writePictures(0);
  return true;
}

void PanelSession::problem(const ScriptStep& step, const std::string& what) {
  problems_.push_back(step.place + ": " + what);
}

void PanelSession::play(const PanelScript& script) {
  for (std::size_t i = 0; i < script.steps.size(); ++i) queueStep(script, i);
  host_.panels().input().run();
  for (const std::string& line : host_.logged("panel")) problems_.push_back(line);
}

void PanelSession::queueStep(const PanelScript& script, std::size_t index) {
  const ScriptStep& step = script.steps[index];
  // Answer and menu steps are consumed by the loop below, queued with the step they follow.
  if (step.kind == StepKind::Answer || step.kind == StepKind::Menu) return;  // taken with the step they follow
  simhost::PanelInput& input = host_.panels().input();
  std::vector<bool> answers;
  std::vector<const ScriptStep*> menus;
  // Gathers the answer and menu steps that directly follow; the first other step ends the run, so
  // an answer after a wait belongs to the wait.
  for (std::size_t next = index + 1; next < script.steps.size(); ++next) {
    const ScriptStep& following = script.steps[next];
    if (following.kind == StepKind::Answer) {
      answers.push_back(following.ok);
    } else if (following.kind == StepKind::Menu) {
      menus.push_back(&following);
    } else {
      break;
    }
  }
  // The host's question box takes the answers the user will give, in order.
  auto logMark = std::make_shared<std::size_t>(0);
  input.then([this, answers, logMark] {
    for (bool ok : answers) host_.messages().queueAnswer(ok);
    *logMark = host_.logEntries().size();
  });
  queueAction(step);
  // A menu takes the answer that directly follows the step that showed it.
  for (const ScriptStep* menu : menus) {
    if (menu->text.empty()) {
      input.chooseMenuEntry(menu->number);
    } else {
      input.chooseMenuEntry(menu->text);
    }
  }
  // step is captured by reference, so the script must stay alive until the queue runs, as play
  // ensures; index + 1 numbers this step's pictures, since 0 is the opening picture.
  input.then([this, &step, index, logMark] { afterStep(step, index + 1, *logMark); });
}

void PanelSession::queueAction(const ScriptStep& step) {
  simhost::PanelInput& input = host_.panels().input();
  switch (step.kind) {
    case StepKind::Press:
      // The target is located when the click runs, against the panel as it looks then, not as it
      // looked when queued.
      input.clickWhere([step](const Panel& panel) { return locate(panel, step); }, describeTarget(step),
                       mouseButton(step.button), step.qualifiers);
      break;
    case StepKind::Click: input.click(step.x, step.y, mouseButton(step.button), step.qualifiers); break;
    case StepKind::Drag:
      input.drag(step.x, step.y, step.x2, step.y2, 4, mouseButton(step.button), step.qualifiers);
      break;
    case StepKind::Type: input.type(step.text); break;
    case StepKind::Keystroke: input.key(step.number); break;
    case StepKind::Enter: input.enter(step.label, step.text, step.number); break;
    case StepKind::Choose: input.choose(step.label, step.number); break;
    case StepKind::Wait: input.wait(static_cast<unsigned>(step.number)); break;
    case StepKind::Close: input.closeWindow(); break;
    // These steps call the host directly, so they are queued as callbacks to keep their place
    // among the input events.
    case StepKind::Open:
      input.then([this, &step] {
        if (!host_.openOptions(instance_)) problem(step, "the module has no options entry for this server");
      });
      break;
    case StepKind::Frame: input.then([this, &step] { host_.goToFrame(step.number); }); break;
    case StepKind::MoveItem: input.then([this, &step] { moveItem(step); }); break;
    case StepKind::Envelope: input.then([this, &step] { keyEnvelope(step); }); break;
    case StepKind::Answer:
    case StepKind::Menu: break;
  }
}

void PanelSession::afterStep(const ScriptStep& step, std::size_t number, std::size_t logMark) {
  const std::vector<simhost::LogEntry>& log = host_.logEntries();
  // Only "script" log entries made since the mark count as this step's problems; min keeps the
  // start within the log.
  for (std::size_t i = std::min(logMark, log.size()); i < log.size(); ++i) {
    if (log[i].kind == "script") problem(step, log[i].text);
  }
  // Answers still pending mean no question was asked; draining them keeps them from answering a
  // later step's question.
  if (host_.messages().pendingAnswers() > 0) {
    problem(step, "no question was asked for the answer that follows");
    while (host_.messages().pendingAnswers() > 0) host_.messages().nextAnswer();
  }
  if (step.picture) writePictures(number);
}

void PanelSession::writePictures(std::size_t number) {
  if (pictureFolder_.empty()) return;
  char stem[32];
  // Example: after step 7 the main panel goes to step-007.png, the first other open panel to
  // step-007-dialog.png, the next to step-007-dialog-2.png.
  std::snprintf(stem, sizeof stem, "step-%03zu", number);
  int dialogs = 0;
  for (Panel* panel : host_.panels().panels()) {
    if (!panel->isOpen()) continue;
    std::string name = stem;
    if (panel->title() != title_ || dialogs > 0) {
      ++dialogs;
      name += dialogs == 1 ? "-dialog" : "-dialog-" + std::to_string(dialogs);
    }
    const std::filesystem::path path = pictureFolder_ / (name + ".png");
    std::string error;
    if (!panel->writePng(path.string(), &error)) {
      problems_.push_back(path.string() + ": " + error);
      continue;
    }
    pictures_.push_back(path);
  }
}

// The host's move, rotate and size tools with auto key: keys at the current frame.
void PanelSession::moveItem(const ScriptStep& step) {
  simhost::Item* item = nullptr;
  for (const auto& [candidate, name] : uniqueItemNames(host_)) {
    if (name == step.item) item = const_cast<simhost::Item*>(candidate);
  }
  if (item == nullptr) return problem(step, "no item \"" + step.item + "\" in the scene");
  const double time = host_.time();
  // Rotation is scripted in degrees and keyed in radians, so 90 becomes about 1.5708; each group
  // keys three channels counting up from its first one.
  const double radians = std::numbers::pi / 180.0;
  const struct {
    const std::optional<Vec3>& value;
    int first;
    double unit;
  } groups[] = {{step.position, simhost::CH_X, 1.0}, {step.rotation, simhost::CH_H, radians},
                {step.scale, simhost::CH_SX, 1.0}};
  for (const auto& group : groups) {
    if (!group.value) continue;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      host_.setKey(host_.id(*item), group.first + static_cast<int>(axis), time, (*group.value)[axis] * group.unit);
    }
  }
  host_.runFramePass();
}

// The host's envelope editor on the parameter whose "E" the module pressed last:
// the keys given replace the envelope's keys.
void PanelSession::keyEnvelope(const ScriptStep& step) {
  simhost::VParm* parameter = host_.vparms().editorParameter();
  if (parameter == nullptr || parameter->envelopes[0] == nullptr) {
    return problem(step, "no envelope editor is open (press a parameter's \"E\" first)");
  }
  simhost::EnvelopeService& envelopes = host_.envelopes();
  for (simhost::Envelope* envelope : parameter->envelopes) {
    if (envelope == nullptr) continue;
    while (!envelope->keys.empty()) envelopes.removeKey(*envelope, envelope->keys.front().get());
    // Script keys are in frames and envelope keys in seconds: frame 48 at 24 frames per second
    // becomes 2.0.
    for (const StepKey& key : step.keys) envelopes.setKey(*envelope, key.frame / host_.framesPerSecond(), key.value);
  }
  host_.runFramePass();
}

void PanelSession::close() {
  simhost::PanelInput& input = host_.panels().input();
  // Pending queued input is dropped first so leftover steps do not run during the closes.
  input.clear();
  while (Panel* panel = host_.panels().topmost()) {
    input.closeWindow();
    input.run();
    // If the topmost panel is unchanged after a close, the loop stops instead of trying forever.
    if (host_.panels().topmost() == panel) break;  // the host could not close it
  }
}

}  // namespace flexhost
