#pragma once
// Small vector and matrix helpers of the simulated host (row vectors: v' = v * M).

#include <array>
#include <cmath>

#include "portable/trig.h"

namespace simhost {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;  // rows

inline Vec3 add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 scale(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double length(const Vec3& a) { return std::sqrt(dot(a, a)); }

// v * M
inline Vec3 mul(const Vec3& v, const Mat3& m) {
  return {v[0] * m[0][0] + v[1] * m[1][0] + v[2] * m[2][0], v[0] * m[0][1] + v[1] * m[1][1] + v[2] * m[2][1],
          v[0] * m[0][2] + v[1] * m[1][2] + v[2] * m[2][2]};
}
// A * B
inline Mat3 mul(const Mat3& a, const Mat3& b) { return {mul(a[0], b), mul(a[1], b), mul(a[2], b)}; }

inline Mat3 identity3() { return {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}; }

// Rotations about one axis, in the host's heading (Y), pitch (X), bank (Z) sense.
inline Mat3 rotationY(double a) {
  double s, c;
  portable::sinCos(a, s, c);
  return {Vec3{c, 0, -s}, Vec3{0, 1, 0}, Vec3{s, 0, c}};
}
inline Mat3 rotationX(double a) {
  double s, c;
  portable::sinCos(a, s, c);
  return {Vec3{1, 0, 0}, Vec3{0, c, s}, Vec3{0, -s, c}};
}
inline Mat3 rotationZ(double a) {
  double s, c;
  portable::sinCos(a, s, c);
  return {Vec3{c, s, 0}, Vec3{-s, c, 0}, Vec3{0, 0, 1}};
}

// An item's own rotation from heading, pitch, bank: bank first, then pitch, then heading.
inline Mat3 rotationHPB(const Vec3& hpb) { return mul(mul(rotationZ(hpb[2]), rotationX(hpb[1])), rotationY(hpb[0])); }

}  // namespace simhost
