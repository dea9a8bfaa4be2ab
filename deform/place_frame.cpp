/*
 * Maps a binding to its place on the current chain and builds the frame there. findPlace picks the
 * anchor and mode: without Fix Length it uses the binding's flags and segment, and with it the
 * scaled, shifted arc length through placeAtLength. framePlace then evaluates the segment frame
 * inside the chain, or continues straight along the end anchor's tangent beyond either end.
 */
#include "deform/place_frame.h"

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
  // For example, fixLengthSize 2, arcLength 3 and fixLengthPosition 0.5 look up length 6.5 along
  // the current chain.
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

}  // namespace

bool framePlace(const LinkedSpline& spline, const AnchorList& chain, const PointBinding& b, PlaceFrame& f) {
  const CurrentPlace place = findPlace(spline, chain, b);
  if (place.anchor == nullptr) {
    return false;
  }
  const Anchor& a = *place.anchor;
  if (place.mode == Mode::Inside) {
    if (!a.hasSegment) {
      return false;
    }
    const Frame frame = frameAt(a.segment, place.value);
    f.scaleU = length(frame.up);
    f.u = normalized(frame.up);
    f.scaleV = length(frame.right);
    f.v = normalized(frame.right);
    f.base = segmentPoint(a.segment, place.value);
    return true;
  }
  // Beyond the ends: the straight continuation along the end anchor, with its own axes.
  const Vector3 t = normalized(place.mode == Mode::Before ? -a.tanP : a.tanN);
  f.scaleU = length(a.up);
  f.u = normalized(a.up);
  f.v = normalized(cross(f.u, t));
  f.scaleV = length(a.right);
  f.base = a.pos + t * place.value;
  return true;
}
