#include "deformer/prepare_link.h"

#include "curveobject/curve_object.h"
#include "curveobject/curve_panel.h"
#include "deform/object_placement.h"
#include "deformer/spline_deformer.h"
#include "geometry/anchor_read.h"
#include "geometry/arc_length.h"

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
  }
  // The weight map is looked up through the mesh information of each
  // evaluation: a handle found here would die with this mesh information.
  core.weightMap = nullptr;
  link.weighted_ = spline->vmapName()[0] != '\0';
  core.nextPoint = 0;
  preparePlaces(core);
}
