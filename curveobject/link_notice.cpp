/*
 * Forwards each notice from the spline object's side to a SplineLink or to the deformer that owns
 * it, so the object's code reaches the link only through these free functions. Most are a single
 * call; the point count and the rest position first check for a missing service, item or spline.
 */
#include "curveobject/link_notice.h"

#include "deformer/spline_deformer.h"
#include "deformer/spline_link.h"

void detachLink(SplineLink& link) { link.detach(); }

void dropLinkBindings(SplineLink& link) { link.dropBindings(); }

int linkedPointCount(SplineLink& link) {
  SplineDeformer& deformer = link.owner();
  const LWObjectInfo* objects = deformer.services().objectInfo;
  // 0 when the object info service is missing or the deformer has no item.
  if (objects == nullptr || deformer.item() == nullptr) {
    return 0;
  }
  return objects->numPoints(deformer.item());
}

void notifyLinkOwner(SplineLink& link) { link.owner().notifyUpdate(); }

void redrawLinkOwnerList(SplineLink& link) { link.owner().redrawLinkList(); }

bool setLinkRestPosition(SplineLink& link, double time) {
  // A link with no spline object does nothing and reports false.
  if (link.spline() == nullptr) {
    return false;
  }
  link.setRestPosition(time);
  return true;
}

const Liveness& linkLiveness(const SplineLink& link) { return link.liveness(); }
