// SplineLink as its spline object's LinkObserver: what the object and its
// panel ask of the deformer behind the link.

#include "curveobject/curve_object.h"
#include "deformer/spline_deformer.h"
#include "deformer/spline_link.h"

int SplineLink::linkedPointCount() const {
  const LWObjectInfo* objects = owner_->services().objectInfo;
  if (objects == nullptr || owner_->item() == nullptr) {
    return 0;
  }
  return objects->numPoints(owner_->item());
}

void SplineLink::notifyOwner() { owner_->notifyUpdate(); }

void SplineLink::redrawOwnerList() { owner_->redrawLinkList(); }

bool SplineLink::setRestPosition(LWTime time) {
  if (spline_ == nullptr) {
    return false;
  }
  spline_->setRestPosition(time);
  // The object drops the bindings of the link it records; the link asked is
  // the one whose points must follow, whichever that is.
  dropBindings();
  return true;
}
