// The evaluation pipeline: what the deformer prepares at each new time, and
// how every point walks the links.

#include "curveobject/curve_object.h"
#include "deform/deform_point.h"
#include "deformer/prepare_link.h"
#include "deformer/spline_deformer.h"

namespace {

// The point's value in the link's weight map, through the access record's mesh.
// No mesh information means the point has no value.
bool weightFromMesh(const void* context, void* weightMap, float* value) {
  const auto* access = static_cast<const LWDisplacementAccess*>(context);
  LWMeshInfo* mesh = access->info;
  if (mesh == nullptr || mesh->pntVIDGet == nullptr) {
    return false;
  }
  return mesh->pntVIDGet(mesh, access->point, value, static_cast<LWVMapID>(weightMap)) != 0;
}

}  // namespace

LWError SplineDeformer::newTime(LWFrame frame, LWTime time) {
  frame_ = frame;
  time_ = time;
  const LWObjectInfo* objectInfo = services_.objectInfo;
  LWMeshInfo* mesh = objectInfo != nullptr && objectInfo->meshInfo != nullptr && item_ != nullptr
                         ? objectInfo->meshInfo(item_, 0)
                         : nullptr;
  // Without mesh information the links and caches stay as they are.
  if (mesh != nullptr) {
    for (const auto& link : links_) {
      link->resolve();
      prepareLink(*link, time, mesh);
    }
    if (mesh->destroy != nullptr) {
      mesh->destroy(mesh);
    }
  } else {
    for (const auto& link : links_) {
      link->skipPreparation();
    }
  }
  timeChanged(frame, time);
  if (relistPending_) {
    redrawLinkList();
    relistPending_ = false;
  }
  return nullptr;
}

void SplineDeformer::evaluate(LWDisplacementAccess* access) {
  if (access == nullptr || active_ == 0) {
    return;
  }
  // Every link measures its move from the same start, so the moves add up.
  const Vector3 start{access->source[0], access->source[1], access->source[2]};
  PointAccess point;
  point.undeformed = {access->oPos[0], access->oPos[1], access->oPos[2]};
  point.current = start;
  point.weightValue = weightFromMesh;
  point.context = access;
  for (const auto& link : links_) {
    const CurveObject* spline = link->spline();
    if (spline != nullptr && spline->active() != 0) {
      link->evaluatePoint(point, start);
    }
  }
  access->source[0] = point.current.x;
  access->source[1] = point.current.y;
  access->source[2] = point.current.z;
}

// The host takes one of LWDMF_WORLD and LWDMF_BEFOREBONES, never both; the
// binding works in world coordinates, which only LWDMF_WORLD gives, so the
// before-bones setting is kept and saved but not asked of the host.
unsigned int SplineDeformer::flags() { return LWDMF_WORLD; }
