// The panels as a user meets them: opened from the host's options entry,
// closed and opened again where they were left, used at random (clicks,
// drags, keys, typing, the host's questions and menus answered at random,
// the scene edited, time moved and panels closed between events), and the
// instance destroyed while its panel is open. After each, the module has
// faulted nowhere the host can see, saves what it loads, and deforms to
// finite points.

#include <cmath>
#include <string>
#include <vector>

#include "validator/check.h"
#include "validator/module_host.h"
#include "validator/settings_text.h"
#include "render/drawn_text.h"
#include "simhost/messages_service.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"

namespace flexhost::validate {

namespace {

using simhost::Item;
using simhost::MouseButton;
using simhost::Panel;

// A mesh, a null carrying a spline object with three anchors, and a
// deformer on the mesh linked to it.
struct PanelScene {
  // The item that gets the deformer and the random points.
  LWItemID mesh = nullptr;
  // The item that carries the spline object; the three anchors are created with it passed to
  // addItem.
  LWItemID rail = nullptr;
  // Stays null if the host refused the spline server; callers test this and `deformer` before any
  // use.
  LWInstance spline = nullptr;
  LWInstance deformer = nullptr;
};

// Builds one scene per call into the given host, so a host used for several rounds collects every
// earlier scene's items too. The mesh gets 60 random points with x and y in [-0.5, 0.5] and z in
// [0, 4]. On refusal it returns early with a null instance and neither instance is loaded.
PanelScene buildScene(simhost::Host& host, CheckContext& context) {
  PanelScene scene;
  scene.mesh = host.addItem(LWI_OBJECT, "Box");
  std::vector<std::array<float, 3>> points;
  for (int i = 0; i < 60; ++i) {
    points.push_back({static_cast<float>(context.randomReal(-0.5, 0.5)), static_cast<float>(context.randomReal(-0.5, 0.5)),
                      static_cast<float>(context.randomReal(0, 4))});
  }
  host.setMesh(scene.mesh, points);
  // One weight per point, every one 0.5, so the map length always matches the point count.
  host.addWeightMap(scene.mesh, "Weight", std::vector<std::optional<float>>(points.size(), 0.5f));
  scene.rail = host.addItem(LWI_OBJECT, "Rail");
  std::vector<NamedItem> anchors;
  for (int i = 0; i < 3; ++i) {
    const LWItemID anchor = host.addItem(LWI_OBJECT, "AnchorPoint", scene.rail);
    // With i = 0, 1, 2 the anchors stand at Z = 0, 2 and 4.
    host.setValue(anchor, simhost::CH_Z, 2.0 * i);
    anchors.push_back({anchor, "AnchorPoint"});
  }
  scene.spline = host.applyServer(scene.rail, kSplineClass, kSplineServer);
  scene.deformer = host.applyServer(scene.mesh, kDeformerClass, kDeformerServer);
  if (!context.expect(scene.spline && scene.deformer, "the servers were refused on a plain scene")) return scene;
  host.loadInstance(scene.spline, randomSplineBlock(context.rng(), anchors));
  // Links the deformer to the rail by its item and the name "Rail", so deformation follows the
  // spline object built just above.
  host.loadInstance(scene.deformer, randomDeformerBlock(context.rng(), {{scene.rail, "Rail"}}));
  // Gives the module a first new time before any panel is opened or any frame pass is run.
  host.goToFrame(0);
  return scene;
}

// Member pointers let one loop work on the spline object and the deformer of whichever PanelScene
// is passed; `userName` is also the start of the expected panel title.
struct Server {
  const char* userName;
  LWInstance PanelScene::*instance;
  LWItemID PanelScene::*item;
};
// Order matters: Storm::reopen tries these entries in this order.
const Server kServers[] = {{"Bendrail", &PanelScene::spline, &PanelScene::rail},
                           {"Flexwarp", &PanelScene::deformer, &PanelScene::mesh}};

// Opens the instance's panel; the panel, or null after recording a failure.
Panel* openPanel(simhost::Host& host, LWInstance instance, CheckContext& context, const std::string& label) {
  // Counting before the call keeps a panel that is already open from passing as the new one.
  const int before = host.panels().openCount();
  if (!context.expect(host.openOptions(instance), label + ": the module has no options entry")) return nullptr;
  // The new panel is taken to be the topmost one; the count check below confirms that one was
  // actually added.
  Panel* panel = host.panels().topmost();
  if (!context.expect(panel != nullptr && host.panels().openCount() > before, label + ": no panel opened")) {
    return nullptr;
  }
  return panel;
}

// Runs a frame pass first so the points reflect the current settings. A mesh the host has not
// deformed is skipped. The first non-finite coordinate records one failure and stops, so a bad
// mesh gives one message, not one per point.
void expectFinitePoints(simhost::Host& host, LWItemID mesh, CheckContext& context, const std::string& label) {
  host.runFramePass();
  const simhost::DeformedMesh* deformed = host.deformed(mesh);
  if (deformed == nullptr) return;
  for (const auto& p : deformed->points) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
      context.fail(label + ": the deformer gave a point that is not a finite number");
      return;
    }
  }
}

void checkOpenCloseReopen(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  const PanelScene scene = buildScene(host, context);
  if (!scene.spline || !scene.deformer) return;
  for (const Server& server : kServers) {
    const std::string label = server.userName;
    // Only log entries written after this index are checked for module faults for this server.
    const std::size_t logFrom = host.logEntries().size();
    Panel* panel = openPanel(host, scene.*server.instance, context, label);
    if (panel == nullptr) continue;
    // For example, "Bendrail - Rail" for the spline object.
    const std::string expectedTitle = std::string(server.userName) + " - " + host.item(scene.*server.item)->name;
    context.expect(panel->title() == expectedTitle,
                   label + ": the panel's title is \"" + panel->title() + "\", not \"" + expectedTitle + "\"");
    // Recorded so that the reopen below can be shown to reuse the host panel instead of creating
    // another one.
    const int created = host.panels().createdCount();
    // The user moves the window, closes it and opens the panel again.
    host.panels().input().moveWindow(201, 133).closeWindow();
    // Queued input has no effect until run() plays it.
    host.panels().input().run();
    context.expect(!panel->isOpen(), label + ": the panel stayed open after the user closed it");
    Panel* again = openPanel(host, scene.*server.instance, context, label + " reopened");
    if (again == nullptr) continue;
    // The reopened panel must come back at the spot the queued move left it, (201, 133).
    context.expect(again->position().x == 201 && again->position().y == 133,
                   label + ": reopened at (" + std::to_string(again->position().x) + ", " +
                       std::to_string(again->position().y) + "), not where the user left it (201, 133)");
    context.expect(host.panels().createdCount() == created, label + ": reopening made a new host panel");
    host.panels().input().closeWindow();
    host.panels().input().run();
    expectNoModuleFaults(host, logFrom, context, label);
  }
}

// One random user event, or a scene edit between events, queued on the host's input.
class Storm {
 public:
  // Holds references only. The lambdas it queues capture `this` and run later, inside
  // input().run(), so the Storm and the scene must outlive that call.
  Storm(simhost::Host& host, CheckContext& context, PanelScene& scene) : host_(host), context_(context), scene_(scene) {}

  void queueEvent() {
    simhost::PanelInput& input = host_.panels().input();
    const auto button = [this] {
      // b runs from 0 to 9: 0 to 7 give Left (8 in 10), 8 gives Right, 9 gives Middle.
      const int b = context_.randomInt(0, 9);
      return b < 8 ? MouseButton::Left : b == 8 ? MouseButton::Right : MouseButton::Middle;
    };
    // One event in five carries qualifiers, a value from 1 to 3; the others carry 0.
    const int qualifiers = context_.chance(0.2) ? context_.randomInt(1, 3) : 0;
    // There are 14 event kinds (0 to 13). Random clicks take cases 0 to 2, so they come up about 3
    // times in 14. Case 13 falls to the default, which is reopen.
    switch (context_.randomInt(0, 13)) {
      case 0:
      case 1:
      // The target is worked out from a Panel passed to the lambda, not from coordinates fixed
      // now, so it fits whatever panel is under input when the event plays.
      case 2: input.clickWhere([this](const Panel& p) { return randomPoint(p); }, "a random point", button(), qualifiers); break;
      case 3: input.clickWhere([this](const Panel& p) { return randomHostControl(p); }, "a host control"); break;
      case 4: input.clickWhere([this](const Panel& p) { return randomCaption(p); }, "a caption"); break;
      case 5: {
        const int x = context_.randomInt(0, 400), y = context_.randomInt(0, 400);
        input.drag(x, y, x + context_.randomInt(-80, 80), y + context_.randomInt(-80, 80), context_.randomInt(1, 6),
                   button(), qualifiers);
        break;
      }
      case 6: {
        static const int keys[] = {13, 27, 9, 8, '0', '5', '-', '.', 'a', 0x1000};
        // Indices 0 to 9 cover all ten table entries.
        input.key(keys[context_.randomInt(0, 9)], qualifiers);
        break;
      }
      case 7: input.type(std::to_string(context_.randomInt(-20, 500))); break;
      // Queues a yes or no, at even odds, for the next question the host's message service asks.
      case 8: input.then([this] { host_.messages().queueAnswer(context_.chance(0.5)); }); break;
      // The index runs from -1 to 6, so it can also name entries a menu does not have.
      case 9: input.chooseMenuEntry(context_.randomInt(-1, 6)); break;
      case 10: input.wait(static_cast<unsigned>(context_.randomInt(0, 900))); break;
      case 11: input.then([this] { editScene(); }); break;
      case 12: input.closeWindow(); break;
      default: input.then([this] { reopen(); }); break;
    }
  }

  // Tries the servers in kServers order and opens the first live one that wins a coin flip. With
  // both instances live, Bendrail opens with chance 1/2, Flexwarp 1/4, and nothing 1/4.
  void reopen() {
    for (const Server& server : kServers) {
      const LWInstance instance = scene_.*server.instance;
      if (instance != nullptr && host_.applied(instance) != nullptr && context_.chance(0.5)) {
        host_.openOptions(instance);
        return;
      }
    }
  }

 private:
  std::optional<std::pair<int, int>> randomPoint(const Panel& p) {
    // The max with 0 keeps the range non-empty for a zero-size panel; a width of 0 gives x = 0.
    return std::pair{context_.randomInt(0, std::max(p.width() - 1, 0)), context_.randomInt(0, std::max(p.height() - 1, 0))};
  }

  // Clicks the centre of a visible host control, such as a 20×10 field at (100, 40), whose centre
  // is (110, 45). It falls back to a random point when no control is shown.
  std::optional<std::pair<int, int>> randomHostControl(const Panel& p) {
    std::vector<simhost::Rect> shown;
    for (const auto& c : p.controls()) {
      if (!c->hidden()) shown.push_back(c->field());
    }
    if (shown.empty()) return randomPoint(p);
    const simhost::Rect r = context_.pick(shown);
    return std::pair{r.x + r.w / 2, r.y + r.h / 2};
  }

  // A caption the panels and dialogs show, wherever it stands on the panel
  // under input (the module draws its own buttons and tabs).
  std::optional<std::pair<int, int>> randomCaption(const Panel& p) {
    static const char* const captions[] = {"Add",    "Delete",        "Clone",     "Property",          "OK",
                                           "Cancel", "Normalize",     "Transform", "Set Rest Position", "E",
                                           "Anchor Point", "Rest Position"};
    // Looks for one randomly chosen caption in the panel's drawn picture, so controls the module
    // paints itself can be hit.
    const std::vector<simhost::Rect> found =
        findDrawnText(p.picture(), captions[context_.randomInt(0, static_cast<int>(std::size(captions)) - 1)]);
    if (found.empty()) return randomPoint(p);
    // If the caption is drawn more than once, one occurrence is picked at random.
    const simhost::Rect r = found[static_cast<std::size_t>(context_.randomInt(0, static_cast<int>(found.size()) - 1))];
    return std::pair{r.x + r.w / 2, r.y + r.h / 2};
  }

  // What a user does in the host between two clicks on the panel.
  void editScene() {
    // The item list is taken before the edit, so the pick below never sees an item that this edit
    // adds.
    std::vector<Item*> items = host_.scene().allItems();
    switch (context_.randomInt(0, 5)) {
      // The range includes negative frames.
      case 0: host_.goToFrame(context_.randomInt(-5, 60)); break;
      case 1:
        if (!items.empty()) {
          Item* item = context_.pick(items);
          // Keys channel 0, 1 or 2 at the current time, then runs a frame pass so the module sees
          // the change at once.
          host_.setKey(host_.id(*item), context_.randomInt(0, 2), host_.time(), context_.randomReal(-3, 3));
          host_.runFramePass();
        }
        break;
      case 2: host_.runCommand("AddNull AnchorPoint"); break;
      case 3:
        // Deleting an anchor, rarely the rail or the mesh themselves.
        if (!items.empty() && context_.chance(0.5)) {
          Item* item = context_.pick(items);
          host_.select({host_.id(*item)});
          host_.runCommand("ClearSelected");
        }
        break;
      case 4:
        if (!items.empty()) {
          host_.select({host_.id(*context_.pick(items))});
        }
        break;
      default: host_.runFramePass(); break;
    }
  }

  simhost::Host& host_;
  CheckContext& context_;
  PanelScene& scene_;
};

void checkEventStorm(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  // Each round builds a new scene into the same host, so items from earlier rounds stay in the
  // scene.
  const int rounds = context.scaled(3);
  for (int round = 0; round < rounds; ++round) {
    // A fresh scene now and then, as a storm may delete everything.
    PanelScene scene = buildScene(host, context);
    if (!scene.spline || !scene.deformer) return;
    const std::string label = "round " + std::to_string(round);
    const std::size_t logFrom = host.logEntries().size();
    const Server& first = kServers[context.randomInt(0, 1)];
    // The first panel opened is either server, at even odds.
    if (openPanel(host, scene.*first.instance, context, label) == nullptr) return;
    Storm storm(host, context, scene);
    const int events = context.randomInt(20, 60);
    // Every event is queued first, then run() plays them all in order.
    for (int e = 0; e < events; ++e) storm.queueEvent();
    host.panels().input().run();
    expectNoModuleFaults(host, logFrom, context, label);
    // A storm may remove an instance, so saves are checked only for instances still applied.
    if (host.applied(scene.spline) != nullptr) saveChecked(host, scene.spline, context, label + ", spline object");
    if (host.applied(scene.deformer) != nullptr) {
      saveChecked(host, scene.deformer, context, label + ", deformer");
      expectFinitePoints(host, scene.mesh, context, label);
    }
    // Everything closed before the next round.
    for (int guard = 0; host.panels().topmost() != nullptr && guard < 10; ++guard) {
      host.panels().input().closeWindow();
      host.panels().input().run();
    }
    // Stops after the first round that records any failure.
    if (context.failureCount() > 0) return;
  }
}

// The ways an instance goes while its panel is open: the server removed, its
// item deleted through the host's command.
struct Destruction {
  const char* what;
  // true: the item is selected and deleted with ClearSelected. false: the server is removed
  // directly.
  bool byCommand;
};
const Destruction kDestructions[] = {{"the server removed", false}, {"its item deleted", true}};

void checkDestroyWhileOpen(CheckContext& context) {
  // Each of the 4 server and destruction pairs gets its own host, so no case inherits damage from
  // another.
  for (const Server& server : kServers) {
    for (const Destruction& destruction : kDestructions) {
      simhost::Host host;
      if (!loadInto(host, context)) return;
      PanelScene scene = buildScene(host, context);
      if (!scene.spline || !scene.deformer) return;
      const std::string label = std::string(server.userName) + ", " + destruction.what;
      const std::size_t logFrom = host.logEntries().size();
      Panel* panel = openPanel(host, scene.*server.instance, context, label);
      if (panel == nullptr) continue;
      const LWInstance instance = scene.*server.instance;
      if (destruction.byCommand) {
        host.select({scene.*server.item});
        host.runCommand("ClearSelected");
      } else {
        host.removeServer(instance);
      }
      context.expect(host.applied(instance) == nullptr, label + ": the instance is still there");
      // Expects no panel to be open at all, which holds here because only this panel was opened.
      context.expect(host.panels().openCount() == 0, label + ": a panel of the destroyed instance is still open");
      // The user goes on clicking where the panel was, and the host goes on playing.
      simhost::PanelInput& input = host.panels().input();
      // These events are aimed at a panel that no longer exists; the host must absorb them.
      input.click(40, 40).key(13).type("7").closeWindow();
      input.run();
      host.goToFrame(3);
      // Reopening the other server's panel still works.
      for (const Server& other : kServers) {
        const LWInstance left = scene.*other.instance;
        // The other instance may already be gone (deleting the mesh or the rail can take it too),
        // so it is checked with applied() first.
        if (left != instance && host.applied(left) != nullptr && openPanel(host, left, context, label + ", the other panel")) {
          input.closeWindow();
          input.run();
        }
      }
      expectNoModuleFaults(host, logFrom, context, label);
      if (host.applied(scene.deformer) != nullptr) expectFinitePoints(host, scene.mesh, context, label);
    }
  }
}

}  // namespace

void addPanelChecks(std::vector<Check>& checks) {
  checks.push_back({"panels.open-close-reopen", 1, checkOpenCloseReopen});
  checks.push_back({"panels.event-storm", 1, checkEventStorm});
  checks.push_back({"panels.destroy-while-open", 1, checkDestroyWhileOpen});
}

}  // namespace flexhost::validate
