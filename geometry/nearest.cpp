#include "geometry/nearest.h"

#include <limits>

#include "geometry/curve.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Samples lo, lo + step, ... (accumulated) while sampleBelowEnd, then hi itself;
// returns the parameter of the first sample with the smallest distance (0 when no
// distance compares, as for a point that is not a number).
double scanSamples(const Segment& s, const Vector3& point, double lo, double hi, double step) {
  double best = kInfinity;
  double tb = 0.0;
  for (double t = lo; sampleBelowEnd(t, hi, step);) {
    const double d = sampleDistance(s, point, t);
    if (d < best) {
      best = d;
      tb = t;
    }
    const double next = t + step;
    if (!(next > t)) {
      break;  // the step no longer moves t
    }
    t = next;
  }
  if (sampleDistance(s, point, hi) < best) {
    tb = hi;
  }
  return tb;
}

}  // namespace

SegmentPlace nearestOnSegment(const Segment& s, const Vector3& point, int quality) {
  const double step = 1.0 / quality;
  const double tb = scanSamples(s, point, 0.0, 1.0, step);
  // The ends are refined too: a point a little inside the segment beside an end
  // sample belongs there, not at the anchor. The window is clamped to the segment;
  // a point beyond an end gets exactly 0 or 1 from every scan.
  return refineNearest(s, point, quality, 2, tb - step, tb + step);
}

SegmentPlace refineNearest(const Segment& s, const Vector3& point, int quality, int depth, double lo, double hi) {
  lo = lo < 0.0 ? 0.0 : (lo > 1.0 ? 1.0 : lo);
  hi = hi < 0.0 ? 0.0 : (hi > 1.0 ? 1.0 : hi);
  const double h = (hi - lo) / quality;
  const double tb = scanSamples(s, point, lo, hi, h);
  if (depth > 1 && bracketsNearest(tb, lo, hi)) {
    return refineNearest(s, point, quality, depth - 1, tb - h, tb + h);
  }
  return {tb, sampleDistance(s, point, tb)};
}

ChainPlace nearestOnChain(const AnchorList& list, const Vector3& point, int quality) {
  ChainPlace best;
  int i = 0;
  for (const Anchor* a = list.head; a != nullptr; a = a->next, ++i) {
    if (a->hasSegment) {
      offerNearest(best, *a, i, nearestOnSegment(a->segment, point, quality));
    }
  }
  return best;
}
