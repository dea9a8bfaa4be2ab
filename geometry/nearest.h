#pragma once
// The place on a segment or a chain nearest to a point: a coarse scan of
// quality + 1 samples, then two refining scans around the best sample (an end
// sample included, the window clamped to the segment).

#include <limits>

#include "geometry/anchor.h"

struct SegmentPlace {
  double t;
  double distance;
};

// Nearest place on one segment; quality >= 1.
SegmentPlace nearestOnSegment(const Segment& segment, const Vector3& point, int quality);

// One refining scan over [lo, hi] (clamped to [0, 1]), recursing depth - 1 more times.
SegmentPlace refineNearest(const Segment& segment, const Vector3& point, int quality, int depth, double lo,
                           double hi);

// A place on a chain; anchor is null when the chain has no segment.
struct ChainPlace {
  const Anchor* anchor = nullptr;
  int segmentIndex = -1;
  double t = 0.0;
  double distance = std::numeric_limits<double>::infinity();
};

// Offers one segment's result to the running best. Only a strictly smaller distance
// wins, so the earliest segment keeps a tie; every chain search uses this rule.
inline void offerNearest(ChainPlace& best, const Anchor& anchor, int index, const SegmentPlace& place) {
  if (place.distance < best.distance) {
    best = {&anchor, index, place.t, place.distance};
  }
}

// The literal scan: every segment of the chain, in order.
ChainPlace nearestOnChain(const AnchorList& list, const Vector3& point, int quality);
