/*
 * Builds elementary rotation matrices for heading, pitch and bank and reads an item's world axes
 * from the rows of their product over the parent chain. headingPitchFromDirection turns a
 * direction back into heading and pitch.
 */
#include "geometry/item_axes.h"

#include <cmath>
#include <numbers>

#include "portable/trig.h"

// Any other letter returns r as Matrix4 default-constructs it.
Matrix4 elementaryRotation(double a, char letter) {
  Matrix4 r;
  double s, c;
  portable::sinCos(a, s, c);
  switch (letter) {
    case 'B': case 'Z': case 'b': case 'z':
      r.m[0][0] = c;  r.m[0][1] = s;
      r.m[1][0] = -s; r.m[1][1] = c;
      break;
    case 'H': case 'Y': case 'h': case 'y':
      r.m[0][0] = c; r.m[0][2] = -s;
      r.m[2][0] = s; r.m[2][2] = c;
      break;
    case 'P': case 'X': case 'p': case 'x':
      r.m[1][1] = c;  r.m[1][2] = s;
      r.m[2][1] = -s; r.m[2][2] = c;
      break;
    default:
      break;
  }
  return r;
}

WorldAxes itemWorldAxes(LWItemID item, LWTime time, const LWItemInfo* info) {
  Matrix4 m;
  if (info != nullptr && info->param != nullptr) {
    // Walks from the item up through its parents, multiplying each level's bank, pitch and heading
    // rotations onto the right of m; without a parent service only the item itself counts.
    for (LWItemID it = item; it != nullptr; it = info->parent != nullptr ? info->parent(it) : nullptr) {
      LWDVector hpb = {0.0, 0.0, 0.0};
      info->param(it, LWIP_ROTATION, time, hpb);
      m = m * elementaryRotation(hpb[2], 'B') * elementaryRotation(hpb[1], 'P') * elementaryRotation(hpb[0], 'H');
    }
  }
  WorldAxes axes;
  axes.right = {m.m[0][0], m.m[0][1], m.m[0][2]};
  axes.up = {m.m[1][0], m.m[1][1], m.m[1][2]};
  axes.forward = {m.m[2][0], m.m[2][1], m.m[2][2]};
  return axes;
}

HeadingPitch headingPitchFromDirection(const Vector3& v) {
  const Vector3 flat{v.x, 0.0, v.z};
  const double l = length(flat);
  if (l == 0.0) {
    // Straight up or down (or no direction): heading is free, pitch is a quarter turn.
    return {0.0, v.y >= 0.0 ? -std::numbers::pi / 2.0 : std::numbers::pi / 2.0};
  }
  const Vector3 w = normalized(flat);
  // acos gives a heading in [0, pi]; the sign of x then picks the side, so the heading spans [-pi,
  // pi].
  double heading = portable::acos(w.z);
  if (w.x < 0.0) {
    heading = -heading;
  }
  double pitch = portable::atan2(length(cross(w, v)), dot(w, v));
  if (v.y >= 0.0) {
    pitch = -pitch;
  }
  return {heading, pitch};
}
