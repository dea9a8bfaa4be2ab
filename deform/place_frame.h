#pragma once
// The place on the current chain that a binding maps to, and the frame there:
// base point, unit up and right axes and the current cross-section scales.
// Everything a bound point's move needs apart from its own offsets and weight.

#include "deform/linked_spline.h"
#include "deform/point_binding.h"

struct PlaceFrame {
  Vector3 base;
  Vector3 u, v;  // unit up and right axes
  double scaleU = 0.0, scaleV = 0.0;
};

// The frame at the binding's place on the spline's current chain: by segment and
// parameter, or with "Fix Length" by distance along the chain. False where the
// point does not move (no anchor there, or an anchor without a segment).
bool framePlace(const LinkedSpline& spline, const AnchorList& chain, const PointBinding& binding, PlaceFrame& frame);

// How much an offset grows from the rest frame to the current one. A rest scale
// of 0 cannot be divided out: that offset is dropped.
inline double scaleFactor(double current, double rest) { return rest == 0.0 ? 0.0 : current / rest; }

// Adds weight x (the point rebuilt from its offsets along u and v, grown by kU
// and kV, - start) to current.
inline void moveByFactors(const Vector3& base, const Vector3& u, const Vector3& v, double kU, double kV,
                          const PointBinding& b, const Vector3& start, double weight, Vector3& current) {
  const Vector3 moved = base + (kU * b.offsetUp) * u + (kV * b.offsetRight) * v;
  current = current + (moved - start) * weight;
}

// The same in the frame of the binding's place.
inline void movePoint(const PlaceFrame& f, const PointBinding& b, const Vector3& start, double weight,
                      Vector3& current) {
  moveByFactors(f.base, f.u, f.v, scaleFactor(f.scaleU, b.restScaleUp), scaleFactor(f.scaleV, b.restScaleRight),
                b, start, weight, current);
}
