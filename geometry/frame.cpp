#include "geometry/frame.h"

#include <cmath>
#include <numbers>

#include "geometry/curve.h"
#include "portable/trig.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool allPointsEqual(const Segment& s) { return s.p0 == s.p3 && s.p0 == s.p1 && s.p3 == s.p2; }

// The first candidate whose length is not exactly 0, normalised; (0, 1, 0) when all vanish.
Vector3 referenceNormal(const Segment& s, const EndTangents& ends) {
  const Vector3 middle = (s.p1 + s.p2) * 0.5;
  const Vector3 chord = s.p3 - s.p0;
  const Vector3 candidates[] = {
      cross(middle - s.p0, middle - s.p3),  // plane through both ends and the handles' middle
      cross(ends.start, chord),
      cross(ends.end, chord),
      s.up0,  // the rest only for straight or closed segments
      s.up1,
  };
  for (const Vector3& n : candidates) {
    if (length(n) != 0.0) {
      return normalized(n);
    }
  }
  return {0.0, 1.0, 0.0};
}

struct Quaternion {
  double x, y, z, w;
};

// Hamilton product, scalar part last.
Quaternion multiply(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Hermite blend of a start and an end value; long handles ease the value at the ends.
double interpolate(double a, double b, double t, double e0, double e1) {
  const double delta = b - a;
  if (delta == 0.0) {
    return a;
  }
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double h01 = 3.0 * t2 - 2.0 * t3;
  const double h00 = 1.0 - h01;
  const double h11 = t3 - t2;
  const double h10 = t3 - 2.0 * t2 + t;
  return h00 * a + h01 * b + h10 * e0 * delta + h11 * e1 * delta;
}

// x rotated about the direction of axis by angle (right-hand rule). Where the axis
// or the quaternion has length exactly 0 there is no rotation to apply.
Vector3 rotateAbout(const Vector3& x, const Vector3& axis, double angle) {
  const double axisLength = length(axis);
  if (axisLength == 0.0) {
    return x;
  }
  double s, c;
  portable::sinCos(angle / 2.0, s, c);
  const Quaternion q{axis.x * s / axisLength, axis.y * s / axisLength, axis.z * s / axisLength, c};
  const double norm2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (norm2 == 0.0) {
    return x;
  }
  const Quaternion inverse{-q.x / norm2, -q.y / norm2, -q.z / norm2, q.w / norm2};
  const Quaternion r = multiply(multiply(q, Quaternion{x.x, x.y, x.z, 1.0}), inverse);
  return {r.x, r.y, r.z};
}

}  // namespace

double signedAngle(const Vector3& x, const Vector3& v, const Vector3& axis) {
  const Vector3 c = cross(x, v);
  const double angle = portable::atan2(length(c), dot(x, v));
  return dot(axis, c) < 0.0 ? -angle : angle;
}

void setupSegmentFrame(Segment& s) {
  s.degenerate = allPointsEqual(s);
  if (s.degenerate) {
    return;  // frame fields are never read for a single point
  }
  const EndTangents ends = segmentEndTangents(s);
  s.normal = referenceNormal(s, ends);
  const Vector3 x0 = cross(s.normal, ends.start);
  const Vector3 x1 = cross(s.normal, ends.end);
  const double r0 = signedAngle(x0, s.up0, ends.start) - s.rotate0;
  double r1 = signedAngle(x1, s.up1, ends.end) - s.rotate1;
  // The geometric twist between the ends is taken the short way; whole turns
  // come only from the banks added back below.
  r1 = r0 + std::fmod(r1 - r0, kTwoPi);
  if (r1 - r0 > std::numbers::pi) {
    r1 = r1 - kTwoPi;
  }
  if (r1 - r0 < -std::numbers::pi) {
    r1 = r1 + kTwoPi;
  }
  s.roll0 = r0 + s.rotate0;
  s.roll1 = r1 + s.rotate1;
  s.handle0 = length(ends.start);
  s.handle1 = length(ends.end);
}

Frame frameAt(const Segment& s, double t) {
  Frame f;
  if (s.degenerate) {
    f.up = (1.0 - t) * s.up0 + t * s.up1;
    f.right = cross(cross(s.up0, s.up1), f.up);
    return f;  // no tangent: a single point has none
  }
  f.tangent = segmentTangent(s, t);
  const Vector3 x = cross(s.normal, f.tangent);
  const double e0 = 1.0 / (s.handle0 + 1.0);
  const double e1 = 1.0 / (s.handle1 + 1.0);
  const double theta = interpolate(s.roll0, s.roll1, t, e0, e1);
  // A zero tangent (p0 = p3 with a vanishing derivative) leaves x zero: the frame
  // collapses to zero instead of dividing by 0.
  const Vector3 u = normalized(rotateAbout(x, f.tangent, theta));
  const Vector3 r = normalized(cross(u, f.tangent));
  f.up = u * interpolate(s.scaleU0, s.scaleU1, t, e0, e1);
  f.right = r * interpolate(s.scaleR0, s.scaleR1, t, e0, e1);
  return f;
}
