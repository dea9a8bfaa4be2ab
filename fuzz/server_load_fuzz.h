#pragma once
// One server's load through the simulated host: the lines are read into a new
// instance on an item of a small scene (spline objects, anchors, a mesh), then
// the scene runs a frame pass, the instance saves, and it is removed. A spline
// object loaded this way also deforms a mesh through a deformer linked to it.
// The host's records are emptied after each run. The panel services are
// offered only now and then (see below).

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_lines.h"
#include "lwsdk/lw_panel.h"
#include "host/module_descriptor.h"
#include "simhost/host.h"

inline int fuzzServerLoad(const char* className, const char* serverName, const std::uint8_t* data, std::size_t size) {
  static simhost::Host* host = [] {
    auto* h = new simhost::Host();
    h->attachModule(&_mod_descrip, "Flexmorph");
    const LWItemID spline = h->addItem(LWI_OBJECT, "Spline");
    h->addItem(LWI_OBJECT, "AnchorPoint");
    const LWItemID anchor = h->addItem(LWI_OBJECT, "AnchorPoint");
    h->setKey(anchor, simhost::CH_Z, 1.0, 3.0);
    h->addItem(LWI_OBJECT, "Mesh");
    h->setMesh(h->lastItem(LWI_OBJECT), {{0, 0, 0}, {0.1f, 0, 1}, {0, 0.2f, 2}, {0, 0, 4}, {1, 1, 6}});
    h->addWeightMap(h->lastItem(LWI_OBJECT), "Weight", {0.5f, 1.0f, std::nullopt, 0.0f, 2.0f});
    h->addItem(LWI_OBJECT, "Target");
    h->setMesh(h->lastItem(LWI_OBJECT), {{0, 0, 0}, {0, 0, 1}, {0.5f, 0, 2}, {0, 1, 3}});
    h->applyServer(spline, "CustomObjHandler", "Tavik_Bendrail");
    return h;
  }();
  // A saved open panel is built and drawn again at load, which costs as much
  // as hundreds of loads: the panel services are offered on one input size in
  // 64, so the load itself keeps its pace and the panel's path is still met.
  if (size % 64 == 0) {
    host->restore(LWPANELFUNCS_GLOBAL);
  } else {
    host->withhold(LWPANELFUNCS_GLOBAL);
  }
  const LWItemID target = host->lastItem(LWI_OBJECT);
  LWInstance instance = host->applyServer(target, className, serverName);
  if (instance == nullptr) {
    __builtin_trap();
  }
  host->loadInstance(instance, fuzzLines(data, size));
  LWInstance deformer = nullptr;
  if (std::string(className) == "CustomObjHandler") {
    deformer = host->applyServer(host->findItem("Mesh"), "DisplacementHandler", "Tavik_Flexwarp");
    host->loadInstance(deformer, {"{ Spline List : ", "  itemID : " + std::to_string(itemIdValue(target)), "}    ", "End All"});
  }
  host->goToFrame(static_cast<int>(size % 7));
  host->saveInstance(instance);
  host->removeServer(instance);
  if (deformer != nullptr) {
    host->removeServer(deformer);
  }
  // One host serves every run and nothing reads its records: a run that
  // leaves the heap as it found it keeps the memory flat and lets libFuzzer's
  // leak check pass quickly instead of scanning the heap after every run.
  host->clearRecords();
  return 0;
}
