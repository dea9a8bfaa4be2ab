#include "geometry/nearest_pruned.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/curve.h"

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

// One scan of nearestOnSegment or refineNearest: samples t = lo, lo + h, ...
// (accumulated) while t < hi, then hi; the first sample of smallest distance wins.
// Samples are evaluated eight at a time in plain loops the compiler can
// vectorise; each lane does the same operations as segmentPoint, so the values
// are the same. The square root is taken only for a sample that may win: sqrt is
// monotonic, so a squared distance not below the best one's square cannot give a
// strictly smaller distance.
class SampleScan {
 public:
  SampleScan(const Segment& s, const Vector3& point) : s_(s), point_(point) {
    k1_ = {3.0 * s.c1.x, 3.0 * s.c1.y, 3.0 * s.c1.z};
    k2_ = {3.0 * s.c2.x, 3.0 * s.c2.y, 3.0 * s.c2.z};
  }

  // The winning parameter of one scan.
  double run(double lo, double hi, double h) {
    distance_ = std::numeric_limits<double>::infinity();
    squared_ = std::numeric_limits<double>::infinity();
    best_ = 0.0;
    double t = lo;
    bool more = t < hi;
    while (more) {
      int n = 0;
      while (n < kBatch && more) {
        ts_[n++] = t;
        const double next = t + h;
        more = next > t && next < hi;  // a step too small to move t ends the scan
        t = next;
      }
      for (int k = n; k < kBatch; ++k) {
        ts_[k] = ts_[n - 1];
      }
      evaluateBatch();
      for (int k = 0; k < n; ++k) {
        offer(ts_[k], squares_[k]);
      }
    }
    const Vector3 d = point_ - segmentPoint(s_, hi);
    offer(hi, d.x * d.x + d.y * d.y + d.z * d.z);
    return best_;
  }

 private:
  static constexpr int kBatch = 8;

  // Per coordinate t^3 c3 + (3 c2) t^2 + (3 c1) t + c0, then the squared distance.
  void evaluateBatch() {
    for (int k = 0; k < kBatch; ++k) {
      const double t = ts_[k];
      const double t2 = t * t;
      const double t3 = t * t2;
      const double x = point_.x - (t3 * s_.c3.x + k2_.x * t2 + k1_.x * t + s_.c0.x);
      const double y = point_.y - (t3 * s_.c3.y + k2_.y * t2 + k1_.y * t + s_.c0.y);
      const double z = point_.z - (t3 * s_.c3.z + k2_.z * t2 + k1_.z * t + s_.c0.z);
      squares_[k] = x * x + y * y + z * z;
    }
  }

  void offer(double t, double squared) {
    if (squared < squared_) {
      const double distance = std::sqrt(squared);
      if (distance < distance_) {
        distance_ = distance;
        squared_ = squared;
        best_ = t;
      }
    }
  }

  const Segment& s_;
  Vector3 point_;
  Vector3 k1_, k2_;
  double ts_[kBatch];
  double squares_[kBatch];
  double distance_ = 0.0;
  double squared_ = 0.0;
  double best_ = 0.0;
};

// nearestOnSegment and refineNearest, scan for scan.
SegmentPlace nearestOnSegmentQuickly(const Segment& s, const Vector3& point, int quality) {
  SampleScan scan(s, point);
  const double step = 1.0 / quality;
  double tb = scan.run(0.0, 1.0, step);
  if (tb != 0.0 && tb != 1.0) {
    double lo = tb - step;
    double hi = tb + step;
    for (int depth = 2;; --depth) {
      lo = lo < 0.0 ? 0.0 : (lo > 1.0 ? 1.0 : lo);
      hi = hi < 0.0 ? 0.0 : (hi > 1.0 ? 1.0 : hi);
      const double h = (hi - lo) / quality;
      tb = scan.run(lo, hi, h);
      if (!(depth > 1 && tb != lo && tb != hi)) {
        break;
      }
      lo = tb - h;
      hi = tb + h;
    }
  }
  return {tb, length(point - segmentPoint(s, tb))};
}

}  // namespace

ChainPlace nearestOnChainPruned(const AnchorList& list, const Vector3& point, int quality) {
  // Bounds of the first segments are kept on the stack; longer chains compute the
  // rest twice rather than allocate.
  constexpr int kKept = 32;
  double kept[kKept];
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
    if (i < kKept) {
      kept[i] = bound;
    }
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
  const SegmentPlace start = nearestOnSegmentQuickly(first->segment, point, quality);
  if (start.distance < best.distance) {
    best = {first, firstIndex, start.t, start.distance};
  }
  // Then every other segment in chain order. Visiting out of order, the winner is
  // the smallest (distance, index): exactly the literal scan's winner.
  i = 0;
  for (const Anchor* a = list.head; a != nullptr; a = a->next, ++i) {
    if (!a->hasSegment || a == first) {
      continue;
    }
    const double bound = i < kKept ? kept[i] : distanceLowerBound(a->segment, point);
    if (bound > best.distance) {
      continue;
    }
    const SegmentPlace place = nearestOnSegmentQuickly(a->segment, point, quality);
    if (place.distance < best.distance || (place.distance == best.distance && i < best.segmentIndex)) {
      best = {a, i, place.t, place.distance};
    }
  }
  return best;
}
