#pragma once
// Carrying a bound point to the same place on the current chain: by segment and
// parameter, or with "Fix Length" by distance along the spline, then rebuilding
// it from its offsets across the frame there and adding the weighted move.

#include "deform/deform_link.h"

// The host's per-point record as deformation uses it.
struct PointAccess {
  Vector3 undeformed;  // object coordinates: the binding's cache key
  Vector3 current;     // world coordinates; every link adds its move here
  // The point's value in a weight map: false when it has none. Null when the host
  // gives no mesh information, which counts as no value.
  bool (*weightValue)(const void* context, void* weightMap, float* value) = nullptr;
  const void* context = nullptr;
};

// The per-point entry for one link: rebinds a missing or stale binding, weighs
// the point and moves access.current. start is the point's position before the
// first link moved it in this evaluation.
void evaluatePointForLink(DeformLink& link, PointAccess& access, const Vector3& start);

// Adds weight x (new position - start) to current.
void deformPoint(const DeformLink& link, const PointBinding& binding, const Vector3& start, double weight,
                 Vector3& current);
