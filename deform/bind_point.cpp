#include "deform/bind_point.h"

#include "deform/binding_cache.h"
#include "geometry/nearest.h"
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

// The binding of p at a place inside a segment.
void bindInside(const Vector3& p, const ChainPlace& place, const BindingCache::Place& at, PointBinding& b) {
  Vector3 off = p - at.onCurve;
  off = off - dot(at.tangent, off) * at.tangent;  // what the search resolution left along the curve
  b.flags = kBindingBound;
  b.segmentIndex = place.segmentIndex;
  b.param = place.t;
  b.arcLength = at.arcLength;
  b.offsetUp = dot(at.up, off);
  b.offsetRight = dot(at.right, off);
  b.restScaleUp = at.scaleUp;
  b.restScaleRight = at.scaleRight;
}

// Binds p to the straight continuation before the start or after the end when
// its nearest place is the chain's first or last anchor; false for a place
// inside a segment (the caller binds it there).
bool bindBeyondEnds(const AnchorList& rest, const Vector3& p, const ChainPlace& place, PointBinding& b) {
  const Anchor& a = *place.anchor;
  if (&a == rest.head && place.t == 0.0) {
    bindToEnd(a, normalized(-a.tanP), p, b);
    b.flags = kBindingBound | kBindingBeforeStart;
    b.segmentIndex = -1;
    b.arcLength = b.param;
    return true;
  }
  if (a.next == rest.tail && place.t == 1.0) {
    const Anchor& e = *rest.tail;
    bindToEnd(e, normalized(e.tanN), p, b);
    b.flags = kBindingBound | kBindingAfterEnd;
    b.segmentIndex = rest.count;
    b.arcLength = rest.totalLength + b.param;
    return true;
  }
  return false;
}

// What every binding does first: the point is unbound and keyed by q; false
// when there is nothing to bind to.
bool startBinding(const DeformLink& link, const Vector3& q, PointBinding& b) {
  if (link.spline == nullptr) {
    return false;
  }
  b.flags = 0;
  b.restPosition = q;
  const AnchorList* rest = link.spline->restChain;
  return rest != nullptr && rest->head != nullptr;
}

}  // namespace

void bindPointCached(const DeformLink& link, BindingCache& cache, const Vector3& q, PointBinding& b) {
  if (!startBinding(link, q, b)) {
    return;
  }
  const AnchorList& rest = *link.spline->restChain;
  const Vector3 p = toWorld(link.placement, q);
  const ChainPlace place = cache.search().nearest(p);
  if (place.anchor != nullptr && !bindBeyondEnds(rest, p, place, b)) {
    bindInside(p, place, cache.place(rest, *place.anchor, place.segmentIndex, place.t), b);
  }
}

void bindPoint(DeformLink& link, const Vector3& q, PointBinding& b) {
  if (link.spline != nullptr && link.spline->restChain != nullptr) {
    link.bindingCache.follow(*link.spline->restChain, link.spline->transformQuality);
  }
  bindPointCached(link, link.bindingCache, q, b);
  if (link.spline != nullptr && link.spline->restChain != nullptr && link.spline->restChain->head != nullptr) {
    stepBindingProgress(link.spline->progress);
  }
}

void bindPointLiteral(const DeformLink& link, const Vector3& q, PointBinding& b) {
  if (!startBinding(link, q, b)) {
    return;
  }
  const LinkedSpline& spline = *link.spline;
  const AnchorList& rest = *spline.restChain;
  const Vector3 p = toWorld(link.placement, q);
  const ChainPlace place = nearestOnChain(rest, p, spline.transformQuality);
  if (place.anchor != nullptr && !bindBeyondEnds(rest, p, place, b)) {
    const int quality = spline.transformQuality;
    bindInside(p, place, BindingCache::placeOf(rest, *place.anchor, place.segmentIndex, place.t, quality), b);
  }
  stepBindingProgress(spline.progress);
}
