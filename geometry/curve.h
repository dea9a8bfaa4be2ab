#pragma once
// Evaluating one segment at a parameter t in [0, 1]: point, derivative, speed,
// tangent with its fallbacks, end tangents and the drawing polyline.
// A place on a chain is (segment index from 0 at head, t); no function here clamps t.

#include <vector>

#include "geometry/segment.h"

// B(t) from the coefficients, per coordinate t^3 c3 + 3 c2 t^2 + 3 c1 t + c0.
inline Vector3 segmentPoint(const Segment& s, double t) {
  const double t2 = t * t;
  const double t3 = t * t2;
  return {t3 * s.c3.x + 3.0 * s.c2.x * t2 + 3.0 * s.c1.x * t + s.c0.x,
          t3 * s.c3.y + 3.0 * s.c2.y * t2 + 3.0 * s.c1.y * t + s.c0.y,
          t3 * s.c3.z + 3.0 * s.c2.z * t2 + 3.0 * s.c1.z * t + s.c0.z};
}

// B'(t) = 3 (t^2 c3 + 2 c2 t + c1).
inline Vector3 segmentDerivative(const Segment& s, double t) {
  const double t2 = t * t;
  return {(t2 * s.c3.x + 2.0 * s.c2.x * t + s.c1.x) * 3.0,
          (t2 * s.c3.y + 2.0 * s.c2.y * t + s.c1.y) * 3.0,
          (t2 * s.c3.z + 2.0 * s.c2.z * t + s.c1.z) * 3.0};
}

inline double segmentSpeed(const Segment& s, double t) { return length(segmentDerivative(s, t)); }

// B'(t), with probes just inside the ends and finally the chord where it vanishes.
// Zero only when p3 = p0 and the derivative vanishes at t.
Vector3 segmentTangent(const Segment& s, double t);

struct EndTangents {
  Vector3 start;
  Vector3 end;
};

// The handle vectors p1 - p0 and p3 - p2 with their fallbacks; the frame uses their lengths.
EndTangents segmentEndTangents(const Segment& s);

// Points at t = 0, 1/steps, ... (accumulated) while t < 1, then p3.
std::vector<Vector3> segmentPolyline(const Segment& s, int steps);
