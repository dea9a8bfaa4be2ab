/*
 * Keeps tangents from vanishing where the cubic's derivative is zero: exact endpoints are probed
 * slightly inside the segment, and the chord p3 - p0 is the last resort.
 */
#include "geometry/curve.h"

Vector3 segmentTangent(const Segment& s, double t) {
  Vector3 tangent = segmentDerivative(s, t);
  if (length(tangent) == 0.0) {
    // Only exact endpoints are probed; a zero derivative at an interior t goes straight to the
    // chord.
    if (t == 0.0) {
      tangent = segmentDerivative(s, 0.001);
    } else if (t == 1.0) {
      tangent = segmentDerivative(s, 0.999);
    }
  }
  if (length(tangent) == 0.0) {
    tangent = s.p3 - s.p0;
  }
  return tangent;
}

EndTangents segmentEndTangents(const Segment& s) {
  EndTangents e;
  e.start = s.p1 - s.p0;
  if (length(e.start) == 0.0) {
    e.start = segmentDerivative(s, 0.01);
    if (length(e.start) == 0.0) {
      e.start = s.p3 - s.p0;
    }
  }
  // The negation makes this p3 - p2, the end handle pointing in the direction of travel.
  e.end = -(s.p2 - s.p3);
  if (length(e.end) == 0.0) {
    e.end = segmentDerivative(s, 0.99);
    if (length(e.end) == 0.0) {
      e.end = s.p3 - s.p0;
    }
  }
  return e;
}

std::vector<Vector3> segmentPolyline(const Segment& s, int steps) {
  std::vector<Vector3> points;
  const double step = 1.0 / steps;
  double t = 0.0;
  while (t < 1.0) {
    points.push_back(segmentPoint(s, t));
    const double next = t + step;
    if (!(next > t)) {
      break;  // a step too small to move t would never end the loop
    }
    t = next;
  }
  points.push_back(s.p3);
  return points;
}
