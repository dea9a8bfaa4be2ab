#include "deformer/prepare_link.h"

#include <new>
#include <vector>

#include "curveobject/curve_object.h"
#include "curveobject/curve_panel.h"
#include "deform/binding_pass.h"
#include "deform/object_placement.h"
#include "deform/worker_threads.h"
#include "deformer/spline_deformer.h"
#include "geometry/anchor_read.h"
#include "geometry/arc_length.h"

namespace {

// Collects the points a scan visits, in its order.
int collectPoint(void* data, LWPntID point) {
  static_cast<std::vector<LWPntID>*>(data)->push_back(point);
  return 0;
}

// The undeformed positions of the mesh's points in the order the host
// evaluates them (its scan order); false when the mesh cannot tell them.
bool undeformedPositions(LWMeshInfo& mesh, std::size_t count, std::vector<Vector3>& positions) {
  if (mesh.scanPoints == nullptr || mesh.pntBasePos == nullptr) {
    return false;
  }
  std::vector<LWPntID> points;
  try {
    points.reserve(count);
    mesh.scanPoints(&mesh, collectPoint, &points);
    if (points.size() != count) {
      return false;
    }
    positions.resize(count);
  } catch (const std::bad_alloc&) {
    return false;  // every point is bound as it is evaluated
  }
  for (std::size_t i = 0; i < count; ++i) {
    LWFVector q{};
    mesh.pntBasePos(&mesh, points[i], q);
    positions[i] = {q[0], q[1], q[2]};
  }
  return true;
}

// Binds every point at once after the bindings were dropped or the mesh
// changed, on every thread; a point whose position the evaluation finds
// different is bound again there, on its own.
void bindMesh(DeformLink& core, LWMeshInfo& mesh) {
  if (!core.bindingPassPending || core.spline == nullptr || core.pointCache.empty()) {
    return;
  }
  core.bindingPassPending = false;
  std::vector<Vector3> positions;
  if (undeformedPositions(mesh, core.pointCache.size(), positions)) {
    bindingPass(core, positions, bindingThreadCount());
  }
}

}  // namespace

void prepareLink(SplineLink& link, LWTime time, LWMeshInfo* mesh) {
  CurveObject* spline = link.spline_;
  if (spline == nullptr) {
    return;
  }
  const LWItemInfo* itemInfo = link.services_->itemInfo;
  AnchorList& current = spline->currentChain();
  refreshChain(current, time, itemInfo);
  buildChainLengths(current, spline->transformQuality());

  LinkedSpline& linked = link.linked_;
  linked.restChain = &spline->restChain();
  linked.currentChain = &current;
  linked.transformQuality = spline->transformQuality();
  linked.fixLength = spline->fixLength();
  linked.fixLengthPosition = spline->fixLengthPos().valueAt(time);
  linked.fixLengthSize = spline->fixLengthSize().valueAt(time);
  // A render draws on no panel: binding then steps no progress bar.
  linked.progress = spline->panel() != nullptr && !link.owner().rendering() && !spline->rendering()
                        ? spline->panel()->bindingProgress()
                        : nullptr;

  DeformLink& core = link.core_;
  core.placement = readObjectPlacement(link.owner().item(), time, itemInfo);
  if (mesh != nullptr) {
    const int n = mesh->numPoints != nullptr ? mesh->numPoints(mesh) : 0;
    resizePointCache(core, n > 0 ? static_cast<std::size_t>(n) : 0);
    bindMesh(core, *mesh);
  }
  // The weight map is looked up through the mesh information of each
  // evaluation: a handle found here would die with this mesh information.
  core.weightMap = nullptr;
  link.weighted_ = spline->vmapName()[0] != '\0';
  core.nextPoint = 0;
  preparePlaces(core);
}
