// What the real host may do and a kind host never does: evaluate a mesh's
// points in any order, again without a new time or only some of them; free a
// mesh information record as soon as it is released; render (no commands, no
// panels, and on a render node no interface services at all); keep every
// channel group until a plug-in destroys it; and tell of an item's edits with
// changeID pairs whose old and new identifiers are the same. Every one of them
// must give the same points as the kind host, and no module fault.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "player/scene_host.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "simhost/instance_update_service.h"
#include "simhost/object_info_service.h"
#include "validator/check.h"
#include "validator/module_host.h"

namespace flexhost::validate {

namespace {

// A tube bent by one spline object through a weight map and slid along a
// second one with "Fix Length": every path of the per-point evaluation.
constexpr const char* kScene = R"({
  "frames": {"first": 0, "last": 6, "fps": 24},
  "items": [
    {"name": "Rail", "type": "null"},
    {"name": "A0", "type": "null", "parent": "Rail", "position": [0, 0, 0]},
    {"name": "A1", "type": "null", "parent": "Rail", "position": [0, 0, 2]},
    {"name": "A2", "type": "null", "parent": "Rail",
     "position": {"keys": [{"frame": 0, "value": [0, 0, 4]}, {"frame": 6, "value": [1.5, 0, 3]}]},
     "rotation": {"keys": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 6, "value": [60, 0, 20]}]}},
    {"name": "Slide", "type": "null"},
    {"name": "S0", "type": "null", "parent": "Slide", "position": [0, 0, 0]},
    {"name": "S1", "type": "null", "parent": "Slide", "position": [0, 0.5, 3]},
    {"name": "S2", "type": "null", "parent": "Slide", "position": [0, 0, 6]},
    {"name": "Tube", "type": "object",
     "mesh": {"tube": {"length": 4, "radius": 0.25, "rings": 9, "segments": 6, "axis": "z"}},
     "weightMaps": [{"name": "Ramp", "ramp": {"axis": "z", "from": 0, "to": 4, "fromWeight": 0.2, "toWeight": 1}}]}
  ],
  "servers": [
    {"server": "Bendrail", "item": "Rail", "anchors": ["A0", "A1", "A2"], "weightMap": "Ramp", "restFrame": 0},
    {"server": "Bendrail", "item": "Slide", "anchors": ["S0", "S1", "S2"], "restFrame": 0,
     "fixLength": {"offset": {"keys": [{"frame": 0, "value": 0.0}, {"frame": 6, "value": 1.0}]}, "scale": 1.0}},
    {"server": "Flexwarp", "item": "Tube", "splines": ["Rail", "Slide"]}
  ]
})";

constexpr int kFrames[] = {0, 3, 6};

using Points = std::vector<simhost::Vec3>;

// The scene on a host of its own. The host reads the description while it
// lives, so both are kept together.
class Played {
 public:
  Played(const SceneDescription& description, const std::string& modulePath, bool renderNode)
      : description_(description) {
    const std::vector<ObjectMesh> meshes = loadSceneMeshes(description_);
    scene_ = std::make_unique<SceneHost>(description_, meshes, modulePath, FrameSpan{0, 6}, renderNode);
    scene_->host().limitRecords(0);  // the checks read the whole log
  }
  simhost::Host& host() { return scene_->host(); }
  void playFrame(int frame) { scene_->playFrame(frame); }
  LWItemID itemId(const std::string& name) const { return scene_->itemId(name); }
  SceneDescription savedDescription() const { return scene_->savedDescription(); }

 private:
  SceneDescription description_;
  std::unique_ptr<SceneHost> scene_;
};

// Null (and a failure) when the scene cannot be built.
std::unique_ptr<Played> openScene(CheckContext& context, const std::string& label,
                                  const SceneDescription* saved = nullptr, bool renderNode = false) {
  try {
    const SceneDescription description =
        saved != nullptr ? *saved : readSceneText(kScene, "host-freedoms.json");
    return std::make_unique<Played>(description, context.modulePath(), renderNode);
  } catch (const std::exception& e) {
    context.fail(label + ": the scene could not be built: " + e.what());
    return nullptr;
  }
}

Points tubePoints(Played& scene) {
  const simhost::DeformedMesh* mesh = scene.host().deformed(scene.itemId("Tube"));
  return mesh != nullptr ? mesh->points : Points{};
}

// The tube at every frame of kFrames, played as the host is set up to play.
std::vector<Points> play(Played& scene) {
  std::vector<Points> frames;
  for (int frame : kFrames) {
    scene.playFrame(frame);
    frames.push_back(tubePoints(scene));
  }
  return frames;
}

// Fails at the first point that is not the same bits as expected.
bool expectSamePoints(const Points& got, const Points& expected, CheckContext& context, const std::string& label) {
  if (got.size() != expected.size()) {
    context.fail(label + ": " + std::to_string(got.size()) + " points, not " + std::to_string(expected.size()));
    return false;
  }
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] != expected[i]) {
      context.fail(label + ": point " + std::to_string(i) + " is not where the in-order pass puts it");
      return false;
    }
  }
  return true;
}

void expectSameFrames(const std::vector<Points>& got, const std::vector<Points>& expected, CheckContext& context,
                      const std::string& label) {
  for (std::size_t f = 0; f < got.size() && f < expected.size(); ++f) {
    if (!expectSamePoints(got[f], expected[f], context, label + ", frame " + std::to_string(kFrames[f]))) return;
  }
}

std::string orderName(const simhost::Host::EvaluationOrder& order) {
  switch (order.order) {
    case simhost::Host::PointOrder::Reversed: return "reversed";
    case simhost::Host::PointOrder::Shuffled: return "shuffled (seed " + std::to_string(order.seed) + ")";
    case simhost::Host::PointOrder::InOrder: break;
  }
  return "in order";
}

// The same points whatever order the host evaluates them in, the binding pass
// included (each order plays a scene of its own from its first frame).
void checkPointOrder(CheckContext& context) {
  std::unique_ptr<Played> reference = openScene(context, "in order");
  if (reference == nullptr) return;
  const std::vector<Points> expected = play(*reference);
  expectNoModuleFaults(reference->host(), 0, context, "in order");
  reference.reset();  // one host at a time: each is the current one while it lives
  using Order = simhost::Host::PointOrder;
  std::vector<simhost::Host::EvaluationOrder> orders = {{Order::Reversed, 0}};
  for (int i = 0; i < std::max(1, context.strictness() / 4); ++i) {
    orders.push_back({Order::Shuffled, static_cast<std::uint64_t>(context.randomInt(1, 1 << 30))});
  }
  for (const auto& order : orders) {
    const std::string label = "points evaluated " + orderName(order);
    std::unique_ptr<Played> scene = openScene(context, label);
    if (scene == nullptr) return;
    scene->host().setEvaluationOrder(order);
    expectSameFrames(play(*scene), expected, context, label);
    expectNoModuleFaults(scene->host(), 0, context, label);
  }
}

// A pass repeated without a new time, and passes over only some points.
void checkRepeatedAndPartialPasses(CheckContext& context) {
  std::unique_ptr<Played> scene = openScene(context, "repeated passes");
  if (scene == nullptr) return;
  simhost::Host& host = scene->host();
  const std::vector<Points> expected = play(*scene);
  host.repeatDisplacementPass();
  expectSamePoints(tubePoints(*scene), expected.back(), context, "a pass repeated without a new time");
  host.setEvaluationOrder({simhost::Host::PointOrder::Shuffled, static_cast<std::uint64_t>(context.randomInt(1, 99))});
  host.repeatDisplacementPass();
  expectSamePoints(tubePoints(*scene), expected.back(), context, "a shuffled pass repeated without a new time");

  // Some points at a frame, in an order of the host's own; the rest keep the last frame's place.
  const std::size_t count = expected.front().size();
  for (int round = 0; round < 2; ++round) {
    std::vector<std::size_t> some;
    for (std::size_t i = 0; i < count; ++i) {
      if (context.chance(0.3)) some.push_back(i);
    }
    std::shuffle(some.begin(), some.end(), context.rng());
    host.setPointSubset(some);
    const std::size_t at = static_cast<std::size_t>(round);  // frames 0 and 3, after the last one
    scene->playFrame(kFrames[at]);
    host.clearPointSubset();
    const Points got = tubePoints(*scene);
    for (std::size_t i : some) {
      if (got[i] != expected[at][i]) {
        context.fail("a pass over " + std::to_string(some.size()) + " of " + std::to_string(count) +
                     " points at frame " + std::to_string(kFrames[at]) + ": point " + std::to_string(i) +
                     " is not where the full pass puts it");
        break;
      }
    }
    // The next full pass puts every point back in place.
    scene->playFrame(kFrames[2]);
    expectSamePoints(tubePoints(*scene), expected[2], context, "a full pass after a partial one");
  }
  expectNoModuleFaults(host, 0, context, "repeated and partial passes");
}

// Nothing found through a mesh information record (its weight maps) is used
// after the record is released: the host frees it then and logs any later use
// (and the sanitizers see the freed memory read).
void checkReleasedMeshInfo(CheckContext& context) {
  std::unique_ptr<Played> scene = openScene(context, "released mesh information");
  if (scene == nullptr) return;
  play(*scene);
  scene->host().repeatDisplacementPass();
  expectNoModuleFaults(scene->host(), 0, context, "released mesh information");
  context.expect(scene->host().objectInfo().openCount() == 0,
                 "released mesh information: " + std::to_string(scene->host().objectInfo().openCount()) +
                     " mesh information records are not released");
}

// A render on the workstation (panels open, a spline object just loaded, so
// its items wait to be recoloured) sends no command and draws on no panel;
// a render node, which offers neither, bakes the very points of the
// interactive run from the saved scene.
void checkRenderPass(CheckContext& context) {
  std::unique_ptr<Played> scene = openScene(context, "render");
  if (scene == nullptr) return;
  simhost::Host& host = scene->host();
  const std::vector<Points> expected = play(*scene);
  const SceneDescription saved = scene->savedDescription();

  host.goToTime(kFrames[1] / host.framesPerSecond());
  for (const auto& applied : host.instances()) {
    host.openOptions(applied->instance);
  }
  for (simhost::AppliedServer* rail : host.instancesOn(scene->itemId("Rail"), kSplineClass)) {
    host.loadInstance(rail->instance, host.saveInstance(rail->instance));  // loaded again: recolouring pending
  }
  const std::size_t commands = host.commandsRun().size();
  host.renderFramePass();
  expectSamePoints(tubePoints(*scene), expected[1], context, "a render on the workstation");
  context.expect(host.commandsRun().size() == commands,
                 "a render on the workstation: the module sent " + std::to_string(host.commandsRun().size() - commands) +
                     " host commands while rendering (the first: " +
                     (host.commandsRun().size() > commands ? host.commandsRun()[commands] : std::string()) + ")");
  expectNoModuleFaults(host, 0, context, "a render on the workstation");
  scene.reset();

  std::unique_ptr<Played> node = openScene(context, "render node", &saved, true);
  if (node == nullptr) return;
  expectSameFrames(play(*node), expected, context, "a render node");
  expectNoModuleFaults(node->host(), 0, context, "a render node");
}

// Every channel group and envelope an instance made is gone after its destroy,
// whether it was made with the scene, loaded again or cloned.
void checkChannelGroupsLeft(CheckContext& context) {
  std::unique_ptr<Played> scene = openScene(context, "channel groups");
  if (scene == nullptr) return;
  simhost::Host& host = scene->host();
  play(*scene);
  for (int round = 0; round < context.scaled(1); ++round) {
    const LWItemID rail = scene->itemId("Rail");
    auto on = host.instancesOn(rail, kSplineClass);
    if (on.empty()) break;
    const std::vector<std::string> lines = host.saveInstance(on.front()->instance);
    host.removeServer(on.front()->instance);
    const LWInstance again = host.applyServer(rail, kSplineClass, kSplineServer);
    if (!context.expect(again != nullptr, "channel groups: the spline object was refused when applied again")) break;
    host.loadInstance(again, lines);
    host.goToFrame(kFrames[round % 3]);
  }
  // Everything goes: the host reports what each destroy left behind.
  while (!host.instances().empty()) host.removeServer(host.instances().back()->instance);
  expectNoModuleFaults(host, 0, context, "channel groups and envelopes after destroy");
}

// Edits of an item (keys, values, a command's move) reach every instance as
// changeID pairs with old == new: a notice, not a renumbering. No instance
// sends the host an update for it (the host would evaluate it again, and the
// next edit would be told again), and none loses or renames an item.
void checkChangeIdNotice(CheckContext& context) {
  std::unique_ptr<Played> scene = openScene(context, "changeID notice");
  if (scene == nullptr) return;
  simhost::Host& host = scene->host();
  const std::vector<Points> expected = play(*scene);
  std::vector<std::vector<LWItemID>> used;
  for (const auto& applied : host.instances()) used.push_back(usedItems(host, applied->instance));
  const std::size_t notices = host.updates().notices().size();
  const LWItemID a1 = scene->itemId("A1");
  host.setValue(a1, simhost::CH_Y, 0.0);
  host.setKey(scene->itemId("S2"), simhost::CH_X, 10.0, 0.0);
  host.select({scene->itemId("Tube")});
  host.runCommand("Position 0 0 0");
  const LWItemID rail = scene->itemId("Rail");
  host.sendChangeId({{rail, rail}, {a1, a1}});
  context.expect(host.updates().notices().size() == notices,
                 "changeID with old == new: the module sent " +
                     std::to_string(host.updates().notices().size() - notices) + " update notices for item edits");
  for (std::size_t i = 0; i < host.instances().size() && i < used.size(); ++i) {
    context.expect(usedItems(host, host.instances()[i]->instance) == used[i],
                   "changeID with old == new: " + host.instances()[i]->server->name + " changed the items it uses");
  }
  scene->playFrame(kFrames[2]);
  expectSamePoints(tubePoints(*scene), expected[2], context, "changeID with old == new, then a frame");
  expectNoModuleFaults(host, 0, context, "changeID with old == new");
}

}  // namespace

void addHostFreedomChecks(std::vector<Check>& checks) {
  checks.push_back({"host.point-order", 1, checkPointOrder});
  checks.push_back({"host.repeated-and-partial-passes", 1, checkRepeatedAndPartialPasses});
  checks.push_back({"host.released-mesh-info", 1, checkReleasedMeshInfo});
  checks.push_back({"host.render-pass", 1, checkRenderPass});
  checks.push_back({"host.channel-groups-left", 1, checkChannelGroupsLeft});
  checks.push_back({"host.changeid-notice", 1, checkChangeIdNotice});
}

}  // namespace flexhost::validate
