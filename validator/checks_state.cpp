// State: a random state of each server saved, loaded into a fresh instance and
// saved again gives the same text byte for byte.

#include <string>

#include "validator/check.h"
#include "validator/module_host.h"
#include "validator/settings_text.h"

namespace flexhost::validate {

namespace {

// Items created in the host for generated blocks to refer to: spline blocks link the anchors, and
// deformer blocks link the splines.
struct StateScene {
  std::vector<NamedItem> anchors;
  std::vector<NamedItem> splines;
};

// Adds eight keyed objects and four spline objects to the host and returns their ids and names.
// The objects with i of 0, 3 and 6 get a random name, and the other five all share "AnchorPoint",
// so anchor names repeat.
StateScene buildScene(simhost::Host& host, CheckContext& context) {
  StateScene scene;
  for (int i = 0; i < 8; ++i) {
    const std::string name = i % 3 == 0 ? randomName(context.rng(), 40) : "AnchorPoint";
    const LWItemID id = host.addItem(LWI_OBJECT, name);
    // Every channel from CH_X through CH_SZ gets a random value at times 0 and 2, so the object
    // moves between those frames.
    for (int channel = simhost::CH_X; channel <= simhost::CH_SZ; ++channel) {
      host.setKey(id, channel, 0.0, context.randomReal(-2, 2));
      host.setKey(id, channel, 2.0, context.randomReal(-2, 2));
    }
    scene.anchors.push_back({id, name});
  }
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Spline" + std::to_string(i);
    scene.splines.push_back({host.addItem(LWI_OBJECT, name), name});
  }
  return scene;
}

// Builds one host and scene. For each of the scaled number of states, it saves a random state,
// loads it into a second instance and requires the second save to match the first.
void roundTrip(CheckContext& context, const ServerName& server) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  StateScene scene = buildScene(host, context);
  // The spline server links anchors and the deformer links splines, so this choice picks the pool
  // of referenced items below.
  const bool spline = std::string(server.name) == kSplineServer;
  // Spline objects for the deformer's links to find.
  for (const NamedItem& s : scene.splines) {
    host.applyServer(s.id, kSplineClass, kSplineServer);
  }
  const int states = context.scaled(20);
  for (int n = 0; n < states; ++n) {
    const std::string label = std::string(server.name) + " state " + std::to_string(n + 1);
    const LWItemID first = host.addItem(LWI_OBJECT, "First");
    const LWItemID fresh = host.addItem(LWI_OBJECT, "Fresh");
    host.setMesh(first, {{0, 0, 0}, {1, 0, 1}, {0, 1, 3}});
    LWInstance a = host.applyServer(first, server.className, server.name);
    if (!context.expect(a != nullptr, label + ": create refused")) return;
    std::vector<NamedItem> refs;
    const std::vector<NamedItem>& pool = spline ? scene.anchors : scene.splines;
    // Gives zero to six references, and each loop step goes on with probability 0.9. About 85% of
    // them are real pool items; the rest get an identifier built from k and a random name.
    for (int k = context.randomInt(0, 6); k > 0 && context.chance(0.9); --k) {
      refs.push_back(context.chance(0.85) ? pool[static_cast<std::size_t>(context.randomInt(0, static_cast<int>(pool.size()) - 1))]
                                          : NamedItem{itemIdFromValue(0x1000f000u + static_cast<unsigned>(k)), randomName(context.rng(), 31)});
    }
    host.loadInstance(a, spline ? randomSplineBlock(context.rng(), refs) : randomDeformerBlock(context.rng(), refs));
    // Time may pass between loading and saving, as in a scene being worked on.
    if (context.chance(0.5)) host.goToFrame(context.randomInt(-5, 60));
    // The first save is checked for faults and becomes the text that the fresh instance on another
    // item loads.
    const Lines saved = saveChecked(host, a, context, label);
    LWInstance b = host.applyServer(fresh, server.className, server.name);
    if (!context.expect(b != nullptr, label + ": create refused")) return;
    host.loadInstance(b, saved);
    if (context.chance(0.5)) host.goToFrame(context.randomInt(-5, 60));
    const Lines again = saveChecked(host, b, context, label);
    if (saved != again) {
      context.fail(label + ": the second save differs at " + firstDifference(saved, again));
    }
    // Selects both items of this state and runs ClearSelected before the next state adds its own
    // pair.
    host.runCommand("SelectItem " + hexId(first));
    host.runCommand("AddToSelection " + hexId(fresh));
    host.runCommand("ClearSelected");
  }
  // With a start of zero, the whole log is scanned once, after every state.
  expectNoModuleFaults(host, 0, context, server.name);
}

}  // namespace

void addStateChecks(std::vector<Check>& checks) {
  // Both checks run at strictness 1; kHandlers[0] is the spline server and kHandlers[1] the
  // deformer.
  checks.push_back({"state.round-trip.bendrail", 1, [](CheckContext& c) { roundTrip(c, kHandlers[0]); }});
  checks.push_back({"state.round-trip.flexwarp", 1, [](CheckContext& c) { roundTrip(c, kHandlers[1]); }});
}

}  // namespace flexhost::validate
