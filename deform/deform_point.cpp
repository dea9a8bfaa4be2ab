#include "deform/deform_point.h"

#include "deform/bind_point.h"
#include "geometry/arc_length.h"
#include "geometry/curve.h"
#include "geometry/frame.h"

namespace {

enum class Mode { Before, Inside, After };

struct CurrentPlace {
  const Anchor* anchor = nullptr;
  Mode mode = Mode::Inside;
  double value = 0.0;
};

CurrentPlace findPlace(const LinkedSpline& spline, const AnchorList& chain, const PointBinding& b) {
  if (!spline.fixLength) {
    if ((b.flags & kBindingBeforeStart) != 0) {
      return {chain.head, Mode::Before, b.param};
    }
    if ((b.flags & kBindingAfterEnd) != 0) {
      return {chain.tail, Mode::After, b.param};
    }
    return {anchorAt(chain, b.segmentIndex), Mode::Inside, b.param};
  }
  const double length = spline.fixLengthSize * b.arcLength + spline.fixLengthPosition;
  const LengthPlace place = placeAtLength(chain, length);
  if (place.index < 0) {
    return {chain.head, Mode::Before, place.value};
  }
  if (place.index > chain.count - 1) {
    return {chain.tail, Mode::After, place.value};
  }
  return {anchorAt(chain, place.index), Mode::Inside, place.value};
}

// The unit frame at the place, its current cross-section scales and base point.
struct PlaceFrame {
  Vector3 t, u, v;
  double scaleU = 0.0, scaleV = 0.0;
  Vector3 base;
};

bool frameAtPlace(const CurrentPlace& place, PlaceFrame& f) {
  const Anchor& a = *place.anchor;
  if (place.mode == Mode::Inside) {
    if (!a.hasSegment) {
      return false;
    }
    const Frame frame = frameAt(a.segment, place.value);
    f.t = normalized(frame.tangent);
    f.scaleU = length(frame.up);
    f.u = normalized(frame.up);
    f.scaleV = length(frame.right);
    f.v = normalized(frame.right);
    f.base = segmentPoint(a.segment, place.value);
    return true;
  }
  // Beyond the ends: the straight continuation along the end anchor, with its own axes.
  f.t = normalized(place.mode == Mode::Before ? -a.tanP : a.tanN);
  f.scaleU = length(a.up);
  f.u = normalized(a.up);
  f.v = normalized(cross(f.u, f.t));
  f.scaleV = length(a.right);
  f.base = a.pos + f.t * place.value;
  return true;
}

}  // namespace

void deformPoint(const DeformLink& link, const PointBinding& b, const Vector3& start, double weight,
                 Vector3& current) {
  if ((b.flags & kBindingBound) == 0 || link.spline == nullptr || link.spline->currentChain == nullptr) {
    return;
  }
  const CurrentPlace place = findPlace(*link.spline, *link.spline->currentChain, b);
  PlaceFrame f;
  if (place.anchor == nullptr || !frameAtPlace(place, f)) {
    return;
  }
  // A rest scale of 0 cannot be divided out: that offset is dropped.
  const double kU = b.restScaleUp == 0.0 ? 0.0 : f.scaleU / b.restScaleUp;
  const double kV = b.restScaleRight == 0.0 ? 0.0 : f.scaleV / b.restScaleRight;
  const Vector3 moved = f.base + (kU * b.offsetUp) * f.u + (kV * b.offsetRight) * f.v;
  current = current + (moved - start) * weight;
}

void evaluatePointForLink(DeformLink& link, PointAccess& access, const Vector3& start) {
  if (link.spline == nullptr || link.nextPoint >= link.pointCache.size()) {
    return;
  }
  PointBinding& b = link.pointCache[link.nextPoint];
  if ((b.flags & kBindingBound) == 0 || !(access.undeformed == b.restPosition)) {
    bindPoint(link, access.undeformed, b);
    ++link.bindCount;
  }
  double weight = 1.0;
  if (link.weightMap != nullptr) {
    float value = 0.0f;
    const bool found = access.weightValue != nullptr && access.weightValue(access.context, link.weightMap, &value);
    weight = found ? value : 0.0;
  }
  deformPoint(link, b, start, weight, access.current);
  ++link.nextPoint;
}
