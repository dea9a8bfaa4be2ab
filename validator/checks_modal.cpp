// What the host does while one of the module's dialogs, questions or menus is
// open: at each of them (the Add and Clone dialogs of the deformer, the Add
// dialog of the spline object, the item menus of the Add dialogs, and the
// Delete, Normalize, Rest Position and Set Rest Position questions) the
// instance that opened it is removed, its item deleted, and the items it links
// deleted, in every order (at CI's strictness; fewer orders below it). When
// the modal run returns the module does nothing with what has gone (no
// command, no message) and faults nowhere; the sanitizer build shows any use
// of freed memory.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "validator/check.h"
#include "validator/module_host.h"
#include "validator/settings_text.h"
#include "simhost/context_menu_service.h"
#include "simhost/messages_service.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"

namespace flexhost::validate {

namespace {

using simhost::Item;
using simhost::Panel;
using simhost::PanelInput;

// A mesh "Box" with the deformer, linked to a null "Rail" that carries a
// spline object on three anchor items, with a rest chain.
struct ModalScene {
  Item* mesh = nullptr;
  Item* rail = nullptr;
  std::vector<Item*> anchors;
  LWInstance spline = nullptr;
  LWInstance deformer = nullptr;
};

bool buildScene(simhost::Host& host, CheckContext& context, ModalScene& scene) {
  const LWItemID mesh = host.addItem(LWI_OBJECT, "Box");
  host.setMesh(mesh, {{0, 0, 0}, {0, 0.5f, 1}, {0.5f, 0, 2}, {0, 0, 3}});
  const LWItemID rail = host.addItem(LWI_OBJECT, "Rail");
  std::vector<NamedItem> anchors;
  for (int i = 0; i < 3; ++i) {
    const LWItemID anchor = host.addItem(LWI_OBJECT, "AnchorPoint", rail);
    host.setValue(anchor, simhost::CH_Z, 1.5 * i);
    anchors.push_back({anchor, "AnchorPoint"});
    scene.anchors.push_back(host.item(anchor));
  }
  scene.spline = host.applyServer(rail, kSplineClass, kSplineServer);
  scene.deformer = host.applyServer(mesh, kDeformerClass, kDeformerServer);
  if (!context.expect(scene.spline && scene.deformer, "the servers were refused on a plain scene")) return false;
  host.loadInstance(scene.spline, randomSplineBlock(context.rng(), anchors));
  host.loadInstance(scene.deformer, randomDeformerBlock(context.rng(), {{rail, "Rail"}}));
  host.goToFrame(0);
  scene.mesh = host.item(mesh);
  scene.rail = host.item(rail);
  return true;
}

bool present(simhost::Host& host, const Item* item) {
  const std::vector<Item*> all = host.scene().allItems();
  return item != nullptr && std::find(all.begin(), all.end(), item) != all.end();
}

// The three ways the host ends what an open modal run holds.
enum class Act { RemoveInstance, DeleteItem, DeleteLinked };
const char* actName(Act act) {
  switch (act) {
    case Act::RemoveInstance: return "remove the instance";
    case Act::DeleteItem: return "delete its item";
    case Act::DeleteLinked: return "delete the items it links";
  }
  return "";
}

// Every order of every non-empty choice of the three.
std::vector<std::vector<Act>> actSequences() {
  std::vector<std::vector<Act>> out;
  for (unsigned mask = 1; mask < 8; ++mask) {
    std::vector<Act> chosen;
    for (Act act : {Act::RemoveInstance, Act::DeleteItem, Act::DeleteLinked}) {
      if ((mask & (1u << static_cast<unsigned>(act))) != 0) chosen.push_back(act);
    }
    do {
      out.push_back(chosen);
    } while (std::next_permutation(chosen.begin(), chosen.end()));
  }
  return out;
}

enum class Kind { Dialog, Question, Menu };

// Where the module opens a modal run, and the user's steps up to it.
struct ModalPoint {
  const char* what;
  bool spline;  // on the spline object's panel; else on the deformer's
  Kind kind;
  std::function<void(PanelInput&, simhost::Host&)> reach;
};

void chooseRow(PanelInput& input, const char* rowText) {
  input.wait(1000).clickWhere(caption(rowText), std::string("the row ") + rowText);
}

const std::vector<ModalPoint>& modalPoints() {
  static const std::vector<ModalPoint> points = {
      {"Bendrail: Add dialog", true, Kind::Dialog, [](PanelInput& in, simhost::Host&) { in.clickControl("Add"); }},
      {"Bendrail: Add dialog's item menu", true, Kind::Menu,
       [](PanelInput& in, simhost::Host&) { in.clickControl("Add").clickWhere(caption("(none)", true), "the item picker"); }},
      {"Bendrail: Delete question", true, Kind::Question,
       [](PanelInput& in, simhost::Host&) {
         chooseRow(in, "AnchorPoint");
         in.clickControl("Delete");
       }},
      {"Bendrail: Normalize question", true, Kind::Question,
       [](PanelInput& in, simhost::Host&) {
         chooseRow(in, "AnchorPoint");
         in.clickControl("Normalize");
       }},
      {"Bendrail: Rest Position question", true, Kind::Question,
       [](PanelInput& in, simhost::Host& host) {
         // "Rest Position" needs a rest chain: the user sets one first.
         in.then([&host] { host.messages().queueAnswer(true); })
             .clickWhere(caption("Transform"), "the Transform tab")
             .clickWhere(caption("Set Rest Position"), "Set Rest Position")
             .clickWhere(caption("Anchor Point"), "the Anchor Point tab");
         chooseRow(in, "AnchorPoint");
         in.clickControl("Rest Position");
       }},
      {"Bendrail: Set Rest Position question", true, Kind::Question,
       [](PanelInput& in, simhost::Host&) {
         in.clickWhere(caption("Transform"), "the Transform tab").clickWhere(caption("Set Rest Position"), "Set Rest Position");
       }},
      {"Flexwarp: Add dialog", false, Kind::Dialog, [](PanelInput& in, simhost::Host&) { in.clickControl("Add"); }},
      {"Flexwarp: Add dialog's item menu", false, Kind::Menu,
       [](PanelInput& in, simhost::Host&) { in.clickControl("Add").clickWhere(caption("(none)", true), "the item picker"); }},
      {"Flexwarp: Clone dialog", false, Kind::Dialog,
       [](PanelInput& in, simhost::Host&) {
         chooseRow(in, "Rail");
         in.clickControl("Clone");
       }},
      {"Flexwarp: Delete question", false, Kind::Question,
       [](PanelInput& in, simhost::Host&) {
         chooseRow(in, "Rail");
         in.clickControl("Delete");
       }},
  };
  return points;
}

// One modal point and one order of endings, on a fresh scene (what earlier
// runs left on the host stays, as it would in a user's session).
void runOne(simhost::Host& host, CheckContext& context, const ModalPoint& point, const std::vector<Act>& acts) {
  std::string label = std::string(point.what) + ":";
  for (Act act : acts) label += std::string(" ") + actName(act) + ",";
  label.pop_back();

  ModalScene scene;
  if (!buildScene(host, context, scene)) return;
  const LWInstance instance = point.spline ? scene.spline : scene.deformer;
  Item* const ownItem = point.spline ? scene.rail : scene.mesh;
  // What it links: a spline object its anchors and the mesh its link comes
  // from, a deformer the items of its spline objects.
  std::vector<Item*> linked = point.spline ? scene.anchors : std::vector<Item*>{scene.rail};
  if (point.spline) linked.push_back(scene.mesh);
  const std::size_t logFrom = host.logEntries().size();

  bool ended = false;
  std::size_t commandMark = 0;
  std::size_t errorMark = 0;
  const auto endNow = [&] {
    for (Act act : acts) {
      switch (act) {
        case Act::RemoveInstance:
          if (host.applied(instance) != nullptr) host.removeServer(instance);
          break;
        case Act::DeleteItem:
          if (present(host, ownItem)) {
            host.select({host.id(*ownItem)});
            host.runCommand("ClearSelected");
          }
          break;
        case Act::DeleteLinked: {
          std::vector<LWItemID> ids;
          for (Item* item : linked) {
            if (present(host, item)) ids.push_back(host.id(*item));
          }
          if (!ids.empty()) {
            host.select(ids);
            host.runCommand("ClearSelected");
          }
          break;
        }
      }
    }
    ended = true;
    commandMark = host.commandsRun().size();
    errorMark = host.logged("error").size();
  };

  if (!context.expect(host.openOptions(instance), label + ": the panel did not open")) return;
  PanelInput& input = host.panels().input();
  point.reach(input, host);
  switch (point.kind) {
    case Kind::Question:
      host.messages().setAsker([&](const std::string&, const std::string&) {
        if (!ended) endNow();
        return true;
      });
      break;
    case Kind::Dialog:
      input.then(endNow).clickWhere(caption("OK"), "OK");
      break;
    case Kind::Menu:
      // No answer follows: the host closes the menu as the user would, cancelled.
      host.contextMenus().whileNextMenuShown(endNow);
      input.clickWhere(caption("OK"), "OK");
      break;
  }
  input.run();
  host.messages().setAsker(nullptr);

  if (!context.expect(ended, label + ": the modal run was not reached")) return;
  for (std::size_t i = logFrom; i < host.logEntries().size(); ++i) {
    const simhost::LogEntry& entry = host.logEntries()[i];
    if (entry.kind == "script") context.fail(label + ": the steps went wrong: " + entry.text);
  }
  expectNoModuleFaults(host, logFrom, context, label);
  if (host.applied(instance) == nullptr) {
    const std::vector<std::string>& all = host.commandsRun();
    context.expect(all.size() == commandMark,
                   label + ": the module sent \"" + (all.size() > commandMark ? all[commandMark] : "") +
                       "\" after its instance had gone");
    context.expect(host.logged("error").size() == errorMark,
                   label + ": the module showed an error after its instance had gone");
  }
  // The host goes on: a frame pass, what is left saved, every panel closed.
  host.runFramePass();
  for (LWInstance left : {scene.spline, scene.deformer}) {
    if (host.applied(left) != nullptr) saveChecked(host, left, context, label);
  }
  for (int guard = 0; host.panels().topmost() != nullptr && guard < 6; ++guard) {
    input.closeWindow();
    input.run();
  }
  expectNoModuleFaults(host, logFrom, context, label);
}

// Every order at strictness 5 and above (CI's); below, as many orders per
// point as the strictness, chosen by the seed.
constexpr int kEveryOrderStrictness = 5;

void checkEndedDuringModal(CheckContext& context) {
  std::vector<std::vector<Act>> sequences = actSequences();
  for (const ModalPoint& point : modalPoints()) {
    if (context.strictness() < kEveryOrderStrictness) {
      std::shuffle(sequences.begin(), sequences.end(), context.rng());
    }
    const std::size_t runs = context.strictness() < kEveryOrderStrictness
                                 ? static_cast<std::size_t>(context.strictness())
                                 : sequences.size();
    // One host per point: loading the module is most of a run's time.
    simhost::Host host;
    if (!loadInto(host, context)) return;
    for (std::size_t i = 0; i < runs && i < sequences.size(); ++i) {
      runOne(host, context, point, sequences[i]);
      if (context.failureCount() > 0) return;
    }
  }
}

}  // namespace

void addModalChecks(std::vector<Check>& checks) {
  checks.push_back({"modal.instance-ended-while-open", 1, checkEndedDuringModal});
}

}  // namespace flexhost::validate
