#include "deform/deform_point.h"

#include "deform/bind_point.h"
#include "deform/place_frame.h"

void deformPoint(const DeformLink& link, const PointBinding& b, const Vector3& start, double weight,
                 Vector3& current) {
  if ((b.flags & kBindingBound) == 0 || link.spline == nullptr || link.spline->currentChain == nullptr) {
    return;
  }
  PlaceFrame f;
  if (framePlace(*link.spline, *link.spline->currentChain, b, f)) {
    movePoint(f, b, start, weight, current);
  }
}

void evaluatePointInFull(DeformLink& link, PointAccess& access, const Vector3& start) {
  if (link.spline == nullptr || link.nextPoint >= link.pointCache.size()) {
    return;
  }
  const std::size_t i = link.nextPoint;
  PointBinding& b = link.pointCache[i];
  const bool rebind = (b.flags & kBindingBound) == 0 || !(access.undeformed == b.restPosition);
  if (rebind) {
    bindPoint(link, access.undeformed, b);
    ++link.bindCount;
  }
  double weight = 1.0;
  if (link.weightMap != nullptr) {
    float value = 0.0f;
    const bool found = access.weightValue != nullptr && access.weightValue(access.context, link.weightMap, &value);
    weight = found ? value : 0.0;
  }
  // The place evaluated at the new time when the binding is the one it was made
  // for; a point bound just now is carried on its own, and its place is added
  // for the next time step.
  const PlaceTable::Entry* place = rebind ? nullptr : link.places.entryOf(i);
  if (place != nullptr) {
    if (place->moves) {
      moveByFactors(place->base, place->u, place->v, place->kU, place->kV, b, start, weight, access.current);
    }
  } else {
    deformPoint(link, b, start, weight, access.current);
  }
  if (rebind && link.sharedPlaces) {
    link.places.assign(i, b, link.spline->fixLength);
  }
  ++link.nextPoint;
}
