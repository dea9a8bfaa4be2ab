#include "deform/bind_point.h"

#include <cstdint>

#include "geometry/arc_length.h"
#include "geometry/curve.h"
#include "geometry/frame.h"
#include "geometry/nearest_pruned.h"

namespace {

struct EndPlace {
  double s;     // signed distance along dir from the anchor to the foot of p
  Vector3 off;  // p minus the foot
};

// Projects p onto the straight line through an end anchor along dir.
EndPlace projectOnEnd(const Vector3& anchorPos, const Vector3& dir, const Vector3& p) {
  const double dirLength2 = dot(dir, dir);
  const double s = dirLength2 == 0.0 ? 0.0 : dot(p - anchorPos, dir) / dirLength2;
  const Vector3 foot = anchorPos + s * dir;
  return {s, p - foot};
}

void bindToEnd(const Anchor& end, const Vector3& dir, const Vector3& p, PointBinding& b) {
  const EndPlace e = projectOnEnd(end.pos, dir, p);
  b.param = e.s;
  b.offsetUp = dot(end.up, e.off);
  b.offsetRight = dot(end.right, e.off);
  b.restScaleUp = end.scaleU;
  b.restScaleRight = end.scaleR;
}

// Lengths of the earlier segments plus the integral inside segment `index` up to t.
double arcLengthTo(const AnchorList& rest, int index, double t, int quality) {
  double sum = 0.0;
  int j = 0;
  for (const Anchor* a = rest.head; a != nullptr; a = a->next, ++j) {
    if (!a->hasSegment) {
      continue;
    }
    if (j != index) {
      sum = sum + a->segmentLength;
    } else {
      // 3 x quality in 64 bits: any int quality is fine.
      return sum + integratedLength(a->segment, t, std::int64_t{3} * quality);
    }
  }
  return sum;
}

}  // namespace

void bindPoint(const DeformLink& link, const Vector3& q, PointBinding& b) {
  const LinkedSpline* spline = link.spline;
  if (spline == nullptr) {
    return;
  }
  b.flags = 0;
  b.restPosition = q;
  const AnchorList* rest = spline->restChain;
  if (rest == nullptr || rest->head == nullptr) {
    return;
  }
  const int quality = spline->transformQuality;
  const Vector3 p = toWorld(link.placement, q);
  const ChainPlace place = nearestOnChainPruned(*rest, p, quality);
  if (place.anchor != nullptr) {
    const Anchor& a = *place.anchor;
    if (&a == rest->head && place.t == 0.0) {
      bindToEnd(a, normalized(-a.tanP), p, b);
      b.flags = kBindingBound | kBindingBeforeStart;
      b.segmentIndex = -1;
      b.arcLength = b.param;
    } else if (a.next == rest->tail && place.t == 1.0) {
      const Anchor& e = *rest->tail;
      bindToEnd(e, normalized(e.tanN), p, b);
      b.flags = kBindingBound | kBindingAfterEnd;
      b.segmentIndex = rest->count;
      b.arcLength = rest->totalLength + b.param;
    } else {
      const Vector3 onCurve = segmentPoint(a.segment, place.t);
      const Frame f = frameAt(a.segment, place.t);
      const Vector3 t = normalized(f.tangent);
      const Vector3 u = normalized(f.up);
      const Vector3 v = normalized(f.right);
      Vector3 off = p - onCurve;
      off = off - dot(t, off) * t;  // what the search resolution left along the curve
      b.flags = kBindingBound;
      b.segmentIndex = place.segmentIndex;
      b.param = place.t;
      b.arcLength = arcLengthTo(*rest, place.segmentIndex, place.t, quality);
      b.offsetUp = dot(u, off);
      b.offsetRight = dot(v, off);
      b.restScaleUp = length(f.up);
      b.restScaleRight = length(f.right);
    }
  }
  stepBindingProgress(spline->progress);
}
