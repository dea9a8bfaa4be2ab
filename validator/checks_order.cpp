// Calls in unexpected orders and hosts that lack services: entry points used
// before any new time, renumbering lists the host would rarely send, and every
// global service withheld in turn. Nothing may crash, and the host objects the
// module made (parameters, mesh information) are all given back.

#include <algorithm>
#include <string>

#include "validator/check.h"
#include "validator/module_host.h"
#include "validator/settings_text.h"
#include "lwsdk/lw_command.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "lwsdk/lw_envelope.h"
#include "lwsdk/lw_global_memory.h"
#include "lwsdk/lw_instance_update.h"
#include "lwsdk/lw_interface_info.h"
#include "lwsdk/lw_item_info.h"
#include "lwsdk/lw_messages.h"
#include "lwsdk/lw_object_info.h"
#include "lwsdk/lw_scene_info.h"
#include "lwsdk/lw_time_info.h"
#include "lwsdk/lw_viewport_info.h"
#include "lwsdk/lw_vparm.h"
#include "simhost/object_info_service.h"
#include "simhost/vparm_service.h"

namespace flexhost::validate {

namespace {

void drawColor(void*, float[4]) {}
void drawLine(void*, double[3], double[3], int) {}

// Every entry point of one instance, straight after create and in odd orders.
void unusualCalls(simhost::Host& host, CheckContext& context, const ServerName& server, LWItemID item, LWItemID anchor) {
  const std::string label = server.name;
  LWInstance instance = host.applyServer(item, server.className, server.name);
  if (!context.expect(instance != nullptr, label + ": create refused")) return;
  simhost::LoadedServer& s = *host.applied(instance)->server;
  const bool spline = s.isCustomObject();
  // Evaluation before any new time.
  if (spline && s.custom.evaluate) {
    LWCustomObjAccess access{};
    access.flags = LWCOFL_SELECTED;
    access.setColor = drawColor;
    access.line = drawLine;
    s.custom.evaluate(instance, &access);
  }
  if (!spline && s.displacement.evaluate) {
    LWDisplacementAccess access{};
    for (int i = 0; i < 5; ++i) s.displacement.evaluate(instance, &access);
  }
  if (s.item.changeID) {
    const LWItemID none[] = {nullptr, nullptr};
    s.item.changeID(instance, none);
  }
  if (s.rend.init) s.rend.init(instance, LWINIT_RENDER);
  if (s.rend.cleanup) s.rend.cleanup(instance);
  if (s.rend.newTime) {
    s.rend.newTime(instance, -2147483647 - 1, -1e300);
    s.rend.newTime(instance, 2147483647, 1e300);
  }
  host.loadInstance(instance, {});
  host.loadInstance(instance, spline ? Lines{"{ spList : ", "  itemID : " + std::to_string(itemIdValue(anchor)), "}    "}
                                     : Lines{"{ Spline List : ", "  itemID : " + std::to_string(itemIdValue(item)), "}    "});
  host.openOptions(instance);
  usedItems(host, instance);
  // Renumbering that names the instance's own item and its anchor, twice over.
  if (s.item.changeID) {
    const LWItemID pairs[] = {anchor, item, item, anchor, anchor, nullptr, nullptr, nullptr};
    s.item.changeID(instance, pairs);
  }
  usedItems(host, instance);
  if (s.inst.descln) s.inst.descln(instance);
  host.goToFrame(3);
  saveChecked(host, instance, context, label);
  // The host may copy an instance onto itself.
  context.expect(s.inst.copy(instance, instance) == nullptr, label + ": copy onto itself returned an error");
  host.runFramePass();
  host.removeServer(instance);
}

void checkUnusualCalls(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  const LWItemID item = host.addItem(LWI_OBJECT, "Item");
  const LWItemID anchor = host.addItem(LWI_OBJECT, "AnchorPoint");
  host.setMesh(item, {{0, 0, 0}, {1, 1, 1}});
  for (int round = 0; round < context.scaled(2); ++round) {
    for (const ServerName& server : kHandlers) {
      unusualCalls(host, context, server, item, anchor);
    }
  }
  context.expect(host.vparms().all().empty(), "animatable parameters left after every instance was removed");
  context.expect(host.objectInfo().openCount() == 0, "mesh information left open");
}

// A short working session: spline objects with anchors, a linked deformer,
// frame passes, saving and loading, an anchor deleted, the module unloaded.
void session(simhost::Host& host, CheckContext& context, const std::string& label) {
  std::vector<NamedItem> anchors;
  for (int i = 0; i < 4; ++i) {
    anchors.push_back({host.addItem(LWI_OBJECT, "AnchorPoint"), "AnchorPoint"});
    host.setKey(anchors.back().id, simhost::CH_Z, 1.0, i * 2.0);
    host.setKey(anchors.back().id, simhost::CH_X, 0.0, i * 0.3);
  }
  const LWItemID splineItem = host.addItem(LWI_OBJECT, "Spline");
  const LWItemID mesh = host.addItem(LWI_OBJECT, "Mesh");
  host.setMesh(mesh, {{0, 0, 0}, {0.2f, 0, 1}, {0, 0.3f, 2}, {0, 0, 5}});
  host.addWeightMap(mesh, "Weight", {0.5f, 1.0f, std::nullopt, 0.0f});
  LWInstance spline = host.applyServer(splineItem, kSplineClass, kSplineServer);
  LWInstance deformer = host.applyServer(mesh, kDeformerClass, kDeformerServer);
  if (!context.expect(spline != nullptr && deformer != nullptr, label + ": create refused")) return;
  Lines block = randomSplineBlock(context.rng(), anchors);
  host.loadInstance(spline, block);
  host.loadInstance(deformer, randomDeformerBlock(context.rng(), {{splineItem, "Spline"}}));
  for (int f = 0; f < 4; ++f) host.goToFrame(f * 10);
  host.openOptions(spline);
  host.openOptions(deformer);
  const Lines saved = host.saveInstance(spline);
  host.loadInstance(spline, saved);
  host.saveInstance(deformer);
  host.runCommand("SelectItem " + hexId(anchors[1].id));
  host.runCommand("ClearSelected");
  host.goToFrame(7);
  host.runCommand("SelectItem " + hexId(host.findItem("Spline")));
  host.runCommand("Clone 1");
  host.goToFrame(8);
  host.unloadModule();
}

// Each service withheld on its own, then random sets of them.
void checkWithheldServices(CheckContext& context) {
  std::vector<std::string> names = {LWITEMINFO_GLOBAL,   LWINTERFACEINFO_GLOBAL, LWCOMMANDINTERFACE_GLOBAL,
                                    LWMESSAGEFUNCS_GLOBAL, LWGLOBALPOOL_GLOBAL,  LWINSTUPDATE_GLOBAL,
                                    LWOBJECTINFO_GLOBAL, LWENVELOPEFUNCS_GLOBAL, LWVPARMFUNCS_GLOBAL,
                                    LWSCENEINFO_GLOBAL,  LWTIMEINFO_GLOBAL,      LWVIEWPORTINFO_GLOBAL};
  {
    // Whatever else the module looks up and the host answers is withheld too
    // (withholding a name the host does not answer would change nothing).
    simhost::Host probe;
    if (!loadInto(probe, context)) return;
    session(probe, context, "all services");
    for (const std::string& name : probe.answeredLookups()) {
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  std::vector<std::vector<std::string>> sets;
  for (const std::string& name : names) sets.push_back({name});
  for (int n = context.scaled(2); n > 0; --n) {
    std::vector<std::string> some;
    for (const std::string& name : names) {
      if (context.chance(0.4)) some.push_back(name);
    }
    sets.push_back(some);
  }
  for (const auto& withheld : sets) {
    std::string label = "without";
    simhost::Host host;
    for (const std::string& name : withheld) {
      host.withhold(name);
      label += " \"" + name + "\"";
    }
    if (!loadInto(host, context)) return;
    session(host, context, label);
    context.expect(host.vparms().all().empty(), label + ": animatable parameters left after unloading");
    context.expect(host.objectInfo().openCount() == 0, label + ": mesh information left open");
  }
}

}  // namespace

void addOrderChecks(std::vector<Check>& checks) {
  checks.push_back({"order.unusual-calls", 1, checkUnusualCalls});
  checks.push_back({"services.withheld", 1, checkWithheldServices});
}

}  // namespace flexhost::validate
