#pragma once
// The moving frame along a segment: tangent, up and right axes that follow the
// curve smoothly, reproduce each anchor's up axis, twist by the banks (whole
// turns included) and carry the interpolated cross-section scales.

#include "geometry/segment.h"

// Frame at a parameter. T is not normalised; U and R have the lengths of the
// interpolated scales (a negative scale flips them); the three are perpendicular.
struct Frame {
  Vector3 tangent;
  Vector3 up;
  Vector3 right;
};

// Signed angle from x to v about axis: in [-pi, pi], negative when axis . (x cross v) < 0.
double signedAngle(const Vector3& x, const Vector3& v, const Vector3& axis);

// Sets degenerate, normal, handle0/1 and roll0/1 from the control points and end attributes.
void setupSegmentFrame(Segment& segment);

// Degenerate segments give a zero tangent and U, R blended from the end up axes.
Frame frameAt(const Segment& segment, double t);
