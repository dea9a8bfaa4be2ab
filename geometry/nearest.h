#pragma once
// The place on a segment or a chain nearest to a point: a coarse scan of
// quality + 1 samples, then two refining scans around the best sample (an end
// sample included, the window clamped to the segment).

#include <limits>

#include "geometry/anchor.h"
#include "geometry/curve.h"

struct SegmentPlace {
  double t;
  double distance;
};

// Rules every search shares, so that the fast search makes the same choices.

// A scan over [lo, hi] with step h samples lo, lo + h, ... (accumulated) and then
// hi. An accumulated sample less than half a step below hi is hi itself but for
// the rounding of the steps (with 1/3 or 1/12, say, the last step may land just
// short of hi): it is not a sample of its own. Such a near copy of an end of the
// segment would win or lose against the end by rounding alone, and a point beyond
// the chain's end would then be found just inside it.
inline bool sampleBelowEnd(double t, double hi, double h) { return hi - t > 0.5 * h; }

// The distance from point to the sample at t. The end t = 1 is measured to p3,
// the next segment's p0, which its own sample at t = 0 measures to (B(0) = c0 =
// p0 exactly; B(1) from the coefficients is p3 only up to rounding): the place
// where two segments meet is one place, at one distance from the point, and the
// earlier segment keeps the tie.
inline double sampleDistance(const Segment& s, const Vector3& point, double t) {
  return length(point - (t == 1.0 ? s.p3 : segmentPoint(s, t)));
}

// After a scan over [lo, hi] whose best sample is tb: the nearest place is
// bracketed, and worth a finer scan, unless tb is an edge of the window inside the
// segment (the place then lies beyond the window). An end of the segment brackets
// it: a point just inside the end is refined to the final step like any other, and
// a point beyond it gets the end again at every scan.
inline bool bracketsNearest(double tb, double lo, double hi) {
  return !((tb == lo && lo > 0.0) || (tb == hi && hi < 1.0));
}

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
