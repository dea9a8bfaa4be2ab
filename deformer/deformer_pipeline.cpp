// The evaluation pipeline: what the deformer prepares at each new time, and
// how every point walks the links.

#include <new>
#include <vector>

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

// The spline object's weight map in this evaluation's mesh information; null
// without a name, or when the mesh has no weight map of that name. Without
// mesh information a named map cannot be read: the point has no value in it
// (weight 0), told by a handle that no mesh reads.
void* weightMapIn(LWMeshInfo* mesh, const CurveObject& spline) {
  static char unreadable;
  const char* name = spline.vmapName();
  if (name[0] == '\0') {
    return nullptr;
  }
  if (mesh == nullptr || mesh->pntVLookup == nullptr) {
    return &unreadable;
  }
  return mesh->pntVLookup(mesh, LWVMAP_WGHT, name);
}

// The identifiers of the mesh's points in the order of its point scan.
std::vector<PointIndex::PointId> scannedPointIds(LWMeshInfo* mesh) {
  std::vector<PointIndex::PointId> ids;
  if (mesh == nullptr || mesh->scanPoints == nullptr) {
    return ids;
  }
  try {
    if (mesh->numPoints != nullptr && mesh->numPoints(mesh) > 0) {
      ids.reserve(static_cast<std::size_t>(mesh->numPoints(mesh)));
    }
    mesh->scanPoints(
        mesh,
        [](void* data, LWPntID point) {
          static_cast<std::vector<PointIndex::PointId>*>(data)->push_back(point);
          return 0;
        },
        &ids);
  } catch (const std::bad_alloc&) {
    ids.clear();
  }
  return ids;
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
    // The index is built with the bindings: again only when the point count
    // changed (and once more at an evaluation whose point it does not know).
    const int n = mesh->numPoints != nullptr ? mesh->numPoints(mesh) : 0;
    if (points_.size() != static_cast<std::size_t>(n > 0 ? n : 0)) {
      points_.assign(scannedPointIds(mesh));
    }
    rescanned_ = false;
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
  if (rendering()) {
    return nullptr;  // the panel catches up at the next interactive time
  }
  timeChanged(frame, time);
  if (relistPending_) {
    redrawLinkList();
    relistPending_ = false;
  }
  return nullptr;
}

std::size_t SplineDeformer::placeOfUnknownPoint(const LWDisplacementAccess& access) {
  if (rescanned_ || access.info == nullptr) {
    return PointIndex::kNone;
  }
  rescanned_ = true;
  std::vector<PointIndex::PointId> ids = scannedPointIds(access.info);
  if (ids.empty()) {
    return PointIndex::kNone;
  }
  points_.assign(std::move(ids));
  return points_.find(access.point);
}

void SplineDeformer::evaluate(LWDisplacementAccess* access) {
  if (access == nullptr || active_ == 0) {
    return;
  }
  // The host evaluates points in any order, repeats them and leaves some out:
  // a point's binding is found by its identifier. An identifier the index does
  // not know means the host's identifiers changed since the scan: scan once
  // more (once per time step, so unknown points cannot make a pass quadratic).
  std::size_t place = points_.find(access->point);
  if (place == PointIndex::kNone) {
    place = placeOfUnknownPoint(*access);
    if (place == PointIndex::kNone) {
      return;
    }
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
      link->evaluatePoint(point, start, place, link->weighted() ? weightMapIn(access->info, *spline) : nullptr);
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
