// The deformer's evaluate in the steady state: one call per point after a
// newTime, every binding already made, through the built module.

#include <benchmark/benchmark.h>

#include <cmath>

#include "curveobject/curve_object.h"
#include "deformer/spline_deformer.h"
#include "simhost/host.h"
#include "simhost/object_info_service.h"

namespace {

// A tube of rings x around points along z from 0.5 to 7.5, an eight-segment
// spline object bent at the current time, and the deformer linked to it.
struct BentTube {
  simhost::Host host;
  LWItemID object = nullptr;
  SplineDeformer* deformer = nullptr;
  const LWObjectInfo* objectInfo = nullptr;

  BentTube(int rings, int around, int links, bool weighted) {
    // If the module fails to load, the constructor returns early and leaves `deformer` null;
    // BM_DeformerEvaluate checks this and skips with the host's error.
    if (!host.loadModule(FLEXMORPH_MODULE_PATH)) return;
    std::vector<std::array<float, 3>> points;
    for (int i = 0; i < rings; ++i) {
      for (int k = 0; k < around; ++k) {
        // Needs rings of at least 2. For example, with around = 100 and k = 25, a = pi/2 and the
        // point is (0, 0.5, z); z runs from 0.5 on ring 0 to 7.5 on the last ring.
        const double a = 2.0 * M_PI * k / around;
        points.push_back({static_cast<float>(0.5 * std::cos(a)), static_cast<float>(0.5 * std::sin(a)),
                          static_cast<float>(0.5 + 7.0 * i / (rings - 1))});
      }
    }
    object = host.addItem(LWI_OBJECT, "Tube");
    host.setMesh(object, points);
    if (weighted) {
      // Every point gets weight 0.5.
      std::vector<std::optional<float>> weights(points.size(), 0.5f);
      host.addWeightMap(object, "Weight", weights);
    }
    LWInstance d = host.applyServer(object, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
    // The instance is cast back through DisplacementBase to reach the SplineDeformer behind it.
    deformer = static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(d));
    for (int l = 0; l < links; ++l) {
      const LWItemID null = host.addItem(LWI_OBJECT, "Spline");
      LWInstance s = host.applyServer(null, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
      CurveObject* spline = static_cast<CurveObject*>(static_cast<CustomObjectBase*>(s));
      if (weighted) spline->setWeightMapName("Weight");
      // Nine anchors, i = 0 to 8, make eight segments; the keys at time 1 bend the chain, growing
      // with i (0.05 × 8 × 8 = 3.2 for the last anchor).
      for (int i = 0; i <= 8; ++i) {
        const LWItemID anchor = host.addItem(LWI_OBJECT, "AnchorPoint", null);
        host.setKey(anchor, simhost::CH_Z, 0.0, i);
        host.setKey(anchor, simhost::CH_X, 1.0, 0.05 * i * i);
        host.setKey(anchor, simhost::CH_H, 1.0, 0.1 * i);
        spline->appendAnchor(anchor);
      }
      deformer->addLink(null);
      // Link l takes its rest position at time 0, before the bend.
      deformer->setRestPosition(l, 0.0);
    }
    objectInfo = static_cast<const LWObjectInfo*>(host.lookup(LWOBJECTINFO_GLOBAL));
    host.goToTime(1.0);  // binds every point
  }
};

void BM_DeformerEvaluate(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  // 1000 rings of 100 points each give 100,000 points, so one timed pass makes 100,000 evaluate
  // calls.
  BentTube scene(1000, 100, links, state.range(1) != 0);
  if (scene.deformer == nullptr) {
    state.SkipWithError(scene.host.error().c_str());
    return;
  }
  LWMeshInfo* mesh = scene.objectInfo->meshInfo(scene.object, 0);
  const std::vector<LWPntID> points = simhost::scannedPoints(mesh);
  // Access records are built once outside the timed loop, so only newTime and evaluate are
  // measured.
  std::vector<LWDisplacementAccess> accesses(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    LWDisplacementAccess& a = accesses[i];
    a.point = points[i];
    LWFVector q;
    mesh->pntBasePos(mesh, a.point, q);
    for (int k = 0; k < 3; ++k) a.oPos[k] = q[k];
    a.info = mesh;
  }
  for (auto _ : state) {
    scene.deformer->newTime(30, 1.0);
    for (LWDisplacementAccess& a : accesses) {
      // Resetting `source` from `oPos` makes each pass deform the undeformed points, not the
      // previous pass's output.
      for (int k = 0; k < 3; ++k) a.source[k] = a.oPos[k];
      scene.deformer->evaluate(&a);
    }
    benchmark::DoNotOptimize(accesses.data());
  }
  // `destroy` may be null, so it is checked before the call.
  if (mesh->destroy != nullptr) mesh->destroy(mesh);
  // With 100,000 points and 3 links, one iteration counts 300,000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()) * links);  // per point and link
}
BENCHMARK(BM_DeformerEvaluate)
    ->ArgNames({"links", "weighted"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
