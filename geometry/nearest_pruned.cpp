#include "geometry/nearest_pruned.h"

#include <algorithm>
#include <cmath>

namespace {

// A bound below every distance the scan can compute on the segment. The curve
// stays in the control points' box; the margin covers the rounding of the
// evaluated points (far below 1e-9 of the coordinates' size) and of the distance.
double distanceLowerBound(const Segment& s, const Vector3& p) {
  const Vector3 lo{std::min({s.p0.x, s.p1.x, s.p2.x, s.p3.x}), std::min({s.p0.y, s.p1.y, s.p2.y, s.p3.y}),
                   std::min({s.p0.z, s.p1.z, s.p2.z, s.p3.z})};
  const Vector3 hi{std::max({s.p0.x, s.p1.x, s.p2.x, s.p3.x}), std::max({s.p0.y, s.p1.y, s.p2.y, s.p3.y}),
                   std::max({s.p0.z, s.p1.z, s.p2.z, s.p3.z})};
  const double dx = std::max({lo.x - p.x, 0.0, p.x - hi.x});
  const double dy = std::max({lo.y - p.y, 0.0, p.y - hi.y});
  const double dz = std::max({lo.z - p.z, 0.0, p.z - hi.z});
  const double magnitude = std::max({std::abs(lo.x), std::abs(lo.y), std::abs(lo.z), std::abs(hi.x),
                                     std::abs(hi.y), std::abs(hi.z), std::abs(p.x), std::abs(p.y), std::abs(p.z)});
  const double bound = std::sqrt(dx * dx + dy * dy + dz * dz) * (1.0 - 1e-12) - 1e-9 * magnitude;
  // Anything that is not a number (a NaN coordinate) gives no bound at all.
  return bound > 0.0 ? bound : 0.0;
}

}  // namespace

ChainPlace nearestOnChainPruned(const AnchorList& list, const Vector3& point, int quality) {
  // The segment with the nearest box first, for a small best distance early on.
  const Anchor* first = nullptr;
  int firstIndex = -1;
  double firstBound = 0.0;
  int i = 0;
  for (const Anchor* a = list.head; a != nullptr; a = a->next, ++i) {
    if (!a->hasSegment) {
      continue;
    }
    const double bound = distanceLowerBound(a->segment, point);
    if (first == nullptr || bound < firstBound) {
      first = a;
      firstIndex = i;
      firstBound = bound;
    }
  }
  ChainPlace best;
  if (first == nullptr) {
    return best;
  }
  const SegmentPlace start = nearestOnSegment(first->segment, point, quality);
  if (start.distance < best.distance) {
    best = {first, firstIndex, start.t, start.distance};
  }
  // Then every other segment in chain order. Visiting out of order, the winner is
  // the smallest (distance, index): exactly the literal scan's winner.
  i = 0;
  for (const Anchor* a = list.head; a != nullptr; a = a->next, ++i) {
    if (!a->hasSegment || a == first || distanceLowerBound(a->segment, point) > best.distance) {
      continue;
    }
    const SegmentPlace place = nearestOnSegment(a->segment, point, quality);
    if (place.distance < best.distance || (place.distance == best.distance && i < best.segmentIndex)) {
      best = {a, i, place.t, place.distance};
    }
  }
  return best;
}
