#pragma once
// Carrying a bound point to the same place on the current chain: by segment and
// parameter, or with "Fix Length" by distance along the spline, then rebuilding
// it from its offsets across the frame there and adding the weighted move.

#include "deform/deform_link.h"
#include "deform/place_frame.h"

// The host's per-point record as deformation uses it.
struct PointAccess {
  Vector3 undeformed;  // object coordinates: the binding's cache key
  Vector3 current;     // world coordinates; every link adds its move here
  // The point's value in a weight map: false when it has none. Null when the host
  // gives no mesh information, which counts as no value.
  bool (*weightValue)(const void* context, void* weightMap, float* value) = nullptr;
  const void* context = nullptr;
};

// The per-point entry for one link, whatever the state of the point's binding:
// rebinds a missing or stale binding, weighs the point and moves access.current.
void evaluatePointInFull(DeformLink& link, PointAccess& access, const Vector3& start);

// The per-point entry for one link. start is the point's position before the
// first link moved it in this evaluation. Nearly every call of a steady frame
// finds the binding current, no weight map and the point's place evaluated:
// that case is worked here, inline in the caller's loop, with the very
// operations of the full entry.
inline void evaluatePointForLink(DeformLink& link, PointAccess& access, const Vector3& start) {
  const std::size_t i = link.nextPoint;
  if (link.weightMap == nullptr && link.spline != nullptr && i < link.pointCache.size()) {
    const PlaceTable::Entry* place = link.places.entryOf(i);
    const PointBinding& b = link.pointCache[i];
    if (place != nullptr && (b.flags & kBindingBound) != 0 && access.undeformed == b.restPosition) {
      if (place->moves) {
        moveByFactors(place->base, place->u, place->v, place->kU, place->kV, b, start, 1.0, access.current);
      }
      link.nextPoint = i + 1;
      return;
    }
  }
  evaluatePointInFull(link, access, start);
}

// Adds weight x (new position - start) to current.
void deformPoint(const DeformLink& link, const PointBinding& binding, const Vector3& start, double weight,
                 Vector3& current);
