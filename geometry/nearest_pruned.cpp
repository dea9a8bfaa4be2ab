#include "geometry/nearest_pruned.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/curve.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Scans with more samples than this are done one sample after another.
constexpr int kMaxPrunedQuality = 256;

// The point of the sample at t: p3 at the end, as sampleDistance measures.
Vector3 sampleAt(const Segment& s, double t) { return t == 1.0 ? s.p3 : segmentPoint(s, t); }

// What the search needs to know about a segment before scanning it.
struct SegmentBox {
  // The squared distance from the point to the box of the segment's control
  // points, taken from the coefficients, which are what the scan evaluates. The
  // curve stays inside that box. NaN anywhere gives NaN or 0.
  double squaredGap;
  // A bound on how far a computed offset point - B(t), and a computed distance,
  // can stray from the true ones, with a wide safety factor. Every coordinate of
  // a computed point is off by at most a few units in the last place of
  // |c0| + 3|c1| + 3|c2| + |c3| (t is in [0, 1]), which is at most 27 times the
  // largest control point coordinate; the difference to the point and the length
  // add a few more of |p|. The true error is below 2e-15 of that scale.
  double margin;
};

// The box of a segment's control points, taken from the coefficients, which are
// what the scan evaluates; it depends on the segment alone.
struct SegmentBounds {
  Vector3 lo;
  Vector3 hi;
  Vector3 reach;  // 27 times the largest magnitude in the box, per axis
};

SegmentBounds segmentBounds(const Segment& s) {
  // Without branches; coefficients that are not numbers may give anything:
  // such a segment's distances are never numbers smaller than infinity, so it
  // never wins anyway.
  const auto axis = [](double c0, double c1, double c2, double c3, double& lo, double& hi, double& reach) {
    const double q1 = c0 + c1;
    const double q2 = q1 + c1 + c2;
    const double q3 = q2 + c1 + 2.0 * c2 + c3;
    lo = std::min(std::min(c0, q1), std::min(q2, q3));
    hi = std::max(std::max(c0, q1), std::max(q2, q3));
    reach = 27.0 * std::max(-lo, hi);
  };
  SegmentBounds b{};
  axis(s.c0.x, s.c1.x, s.c2.x, s.c3.x, b.lo.x, b.hi.x, b.reach.x);
  axis(s.c0.y, s.c1.y, s.c2.y, s.c3.y, b.lo.y, b.hi.y, b.reach.y);
  axis(s.c0.z, s.c1.z, s.c2.z, s.c3.z, b.lo.z, b.hi.z, b.reach.z);
  return b;
}

// A point that is not a number gives NaN.
SegmentBox segmentBox(const SegmentBounds& b, const Vector3& p) {
  const double gx = std::max(std::max(b.lo.x - p.x, p.x - b.hi.x), 0.0);
  const double gy = std::max(std::max(b.lo.y - p.y, p.y - b.hi.y), 0.0);
  const double gz = std::max(std::max(b.lo.z - p.z, p.z - b.hi.z), 0.0);
  const double size = std::max(std::max(std::abs(p.x) + b.reach.x, std::abs(p.y) + b.reach.y),
                               std::abs(p.z) + b.reach.z);
  return {gx * gx + gy * gy + gz * gz, 1e-13 * size};
}

SegmentBox segmentBox(const Segment& s, const Vector3& p) { return segmentBox(segmentBounds(s), p); }

// The position of the sample at t, as every scan computes it: per coordinate
// t^3 c3 + (3 c2) t^2 + (3 c1) t + c0, as segmentPoint does, and p3 at t = 1, as
// sampleDistance does. p3 is within the margin of the curve's B(1): the
// coefficients are differences of the control points, each off by an ulp of
// them, so c0 + 3 c1 + 3 c2 + c3 strays from p3 by some ulps of 27 times the
// largest coordinate, far inside 1e-13 of it.
Vector3 samplePosition(const Segment& s, const Vector3& k1, const Vector3& k2, double t) {
  if (t == 1.0) {
    return s.p3;
  }
  const double t2 = t * t;
  const double t3 = t * t2;
  return {t3 * s.c3.x + k2.x * t2 + k1.x * t + s.c0.x, t3 * s.c3.y + k2.y * t2 + k1.y * t + s.c0.y,
          t3 * s.c3.z + k2.z * t2 + k1.z * t + s.c0.z};
}

// True when every distance the scan can compute on the segment is greater than
// `limit`: the box is farther than the limit plus the rounding margin.
bool boxBeyond(double squaredGap, double limit, double margin) {
  const double reach = limit + 2.0 * margin;
  return squaredGap * (1.0 - 1e-12) > reach * reach;
}

// The winner of one scan: the first sample of smallest distance. A sample of
// infinite or undefined distance never wins, and without a winner the scan's
// parameter is 0, as in the literal scan.
struct ScanBest {
  double t = 0.0;
  double distance = kInfinity;
  double squared = kInfinity;
  int index = -1;

  // Samples may be offered in any order; the smaller (distance, index) wins.
  // The square root is taken only when the squared distance leaves a chance:
  // squares further apart than the rounding of a square root cannot give
  // equal distances.
  void offer(double t, double sq, int k) {
    if (!(sq <= squared * (1.0 + 1e-15))) {
      return;
    }
    const double d = std::sqrt(sq);
    if (d < distance || (d == distance && index >= 0 && k < index)) {
      this->t = t;
      distance = d;
      squared = sq;
      index = k;
    }
  }
};

// One scan of nearestOnSegment or refineNearest: samples t = lo, lo + h, ...
// (accumulated) while sampleBelowEnd, then hi; the first sample of smallest
// distance wins.
//
// The scan evaluates only the samples that could win or tie, each with the
// literal scan's formula, so a winner has the very value the literal scan
// computes. The others are ruled out in two ways, each with margins that cover
// the rounding of every computed value:
// - Walk: where f(t) = |point - B(t)|^2 is provably convex over the scan (as on
//   the short refining scans when the point is nearer than the curve's centre of
//   curvature), the samples are evaluated outward from the predicted minimum
//   until, on each side, they rise clearly above the best one; by convexity every
//   sample beyond rises further.
// - Bisection: with the samples at both ends of a run evaluated, the curve in
//   between lies within M (b - a)^2 / 8 of their chord (M bounds |B''|). When the
//   chord is farther than the best distance by more than that, no sample inside
//   can win or tie and the run is dropped; otherwise its middle sample is
//   evaluated and both halves are examined.
class PrunedScan {
 public:
  PrunedScan(const Segment& s, const Vector3& point, double margin)
      : s_(s), point_(point), margin_(margin), squaredSlack_(2e9 * margin * margin) {
    k1_ = {3.0 * s.c1.x, 3.0 * s.c1.y, 3.0 * s.c1.z};
    k2_ = {3.0 * s.c2.x, 3.0 * s.c2.y, 3.0 * s.c2.z};
  }

  // Runs one scan. With a finite `limit`, the scan may instead prove that every
  // distance it could compute anywhere on [lo, hi] is greater than `limit`; it
  // then returns false and the result is not to be used. `positions`, when
  // given, holds samplePosition of every sample of this scan, worked out before.
  bool run(double lo, double hi, double h, double limit, const Vector3* positions = nullptr, int count = 0) {
    positions_ = positions;
    positionCount_ = count;
    const bool found = scan(lo, hi, h, limit);
    // Keep the winner: a refining scan is centred on it.
    kept_.valid = found && best_.index >= 0 && sampled_;
    if (kept_.valid) {
      const int k = best_.index;
      kept_ = {true, best_.t, xs_[k], ys_[k], zs_[k], squares_[k]};
    }
    return found;
  }

  const ScanBest& best() const { return best_; }

 private:
  static constexpr int kCapacity = kMaxPrunedQuality + 2;

  bool scan(double lo, double hi, double h, double limit) {
    best_ = ScanBest{};
    sampled_ = placeSamples(lo, hi, h);
    if (!sampled_) {
      runInTurn(lo, hi, h);
      return true;
    }
    if (positionCount_ != last_ + 1) {
      positions_ = nullptr;  // not this scan's samples after all
    }
    std::fill(evaluated_, evaluated_ + last_ / 64 + 1, std::uint64_t{0});
    setCurvature();
    if (positions_ != nullptr && !(limit < kInfinity)) {
      // The coarse scan of the segment searched first: its samples' positions
      // are at hand, so every one costs a few operations, less than the
      // bookkeeping of leaving any out.
      evaluateAll();
      return true;
    }
    if (!(limit < kInfinity) && walk(h)) {
      return true;
    }
    evaluate(0);
    evaluate(last_);
    bisect(limit);
    if (!(limit < kInfinity) || best_.distance <= limit) {
      // Every dropped run was beyond min(best, limit) when dropped, hence beyond
      // the final best: the winner is exact.
      return true;
    }
    // Every sample found is beyond the limit, and so is every dropped run. What
    // is left are the gaps between neighbouring evaluated samples.
    bool beyondLimit = true;
    for (int k = 0; k < last_ && beyondLimit; ++k) {
      if (isEvaluated(k) && isEvaluated(k + 1)) {
        beyondLimit = runBeyond(k, k + 1, limit);
      }
    }
    if (beyondLimit) {
      return false;
    }
    // The curve may come within the limit between samples: find the exact winner,
    // reusing every sample evaluated so far.
    bisect(kInfinity);
    return true;
  }

  // The scan's parameters: ts_[0 .. last_], the last being hi, or where they
  // lie on an exact grid, lo + k h. False when there are more than fit (steps
  // that round to less than h can give more samples than the quality).
  bool placeSamples(double lo, double hi, double h) {
    if (onExactGrid(lo, hi, h)) {
      // Every sum lo + k h is exact: the accumulated parameters are lo + k h.
      const double span = (hi - lo) / h;
      if (!(span < kCapacity)) {
        return false;
      }
      // sampleBelowEnd falls as t grows: count the samples it keeps.
      int n = static_cast<int>(span);
      while (n > 0 && !sampleBelowEnd(lo + (n - 1) * h, hi, h)) {
        --n;
      }
      while (sampleBelowEnd(lo + n * h, hi, h)) {
        ++n;
      }
      if (n > kCapacity - 1) {
        return false;
      }
      gridLo_ = lo;
      gridStep_ = h;
      gridHi_ = hi;
      gridded_ = true;
      last_ = n;
      return true;
    }
    gridded_ = false;
    int n = 0;
    double t = lo;
    for (bool more = sampleBelowEnd(t, hi, h); more;) {
      if (n == kCapacity - 1) {
        return false;
      }
      ts_[n++] = t;
      const double next = t + h;
      more = next > t && sampleBelowEnd(next, hi, h);  // a step too small to move t ends the scan
      t = next;
    }
    ts_[n] = hi;
    last_ = n;
    return true;
  }

  // True when h is a power of two (a normal number), lo a multiple of it in
  // [0, hi), and hi below 2^52 h: then every lo + k h up to hi + h is a multiple
  // of h below 2^53 h, a double, and adding h to one is exact. So it is with
  // power-of-two qualities, the default among them.
  static bool onExactGrid(double lo, double hi, double h) {
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
    if (!(h >= std::numeric_limits<double>::min() && h < kInfinity) ||
        (std::bit_cast<std::uint64_t>(h) & kFraction) != 0 || !(lo >= 0.0 && lo < hi && hi <= 0x1p52 * h)) {
      return false;
    }
    const double multiple = lo / h;  // exact: h is a power of two
    return std::trunc(multiple) == multiple;
  }

  double parameter(int k) const {
    if (!gridded_) {
      return ts_[k];
    }
    return k == last_ ? gridHi_ : gridLo_ + k * gridStep_;
  }

  // Every sample in turn, for scans too long to keep.
  void runInTurn(double lo, double hi, double h) {
    int k = 0;
    double t = lo;
    for (bool more = sampleBelowEnd(t, hi, h); more; ++k) {
      const Vector3 d = point_ - segmentPoint(s_, t);
      best_.offer(t, d.x * d.x + d.y * d.y + d.z * d.z, k);
      const double next = t + h;
      more = next > t && sampleBelowEnd(next, hi, h);
      t = next;
    }
    const Vector3 d = point_ - sampleAt(s_, hi);
    best_.offer(hi, d.x * d.x + d.y * d.y + d.z * d.z, k);
  }

 public:
  // The parameters of the samples of a scan, as run() places them: false when
  // there are more than fit.
  static bool sampleParameters(double lo, double hi, double h, std::vector<double>& ts) {
    static const Segment none{};
    PrunedScan scan(none, {}, 0.0);
    if (!scan.placeSamples(lo, hi, h)) {
      return false;
    }
    ts.clear();
    for (int k = 0; k <= scan.last_; ++k) {
      ts.push_back(scan.parameter(k));
    }
    return true;
  }

 private:

  // A bound on |B''| over the scan: B''(t) = 6 (c2 + t c3) is linear in t, so
  // its length is largest at an end.
  void setCurvature() {
    const Vector3 a = s_.c2 + parameter(0) * s_.c3;
    const Vector3 b = s_.c2 + parameter(last_) * s_.c3;
    const double guard = 100.0 * margin_;  // covers the rounding of a and b
    bend_ = 6.0 * (std::max(length(a), length(b)) + guard) * (1.0 + 1e-9);
  }

  bool isEvaluated(int k) const { return (evaluated_[k / 64] >> (k % 64) & 1) != 0; }

  void evaluate(int k) {
    if (isEvaluated(k)) {
      return;
    }
    evaluated_[k / 64] |= std::uint64_t{1} << (k % 64);
    const double t = parameter(k);
    const Vector3 at = positions_ != nullptr ? positions_[k] : samplePosition(s_, k1_, k2_, t);
    const double x = point_.x - at.x;
    const double y = point_.y - at.y;
    const double z = point_.z - at.z;
    xs_[k] = x;
    ys_[k] = y;
    zs_[k] = z;
    squares_[k] = x * x + y * y + z * z;
    best_.offer(t, squares_[k], k);
  }

  // Every sample of a scan whose positions were worked out before: the offsets
  // and squares as evaluate() computes them, in one plain loop, then offered
  // in order.
  void evaluateAll() {
    const int n = last_ + 1;
    for (int k = 0; k < n; ++k) {
      const double x = point_.x - positions_[k].x;
      const double y = point_.y - positions_[k].y;
      const double z = point_.z - positions_[k].z;
      xs_[k] = x;
      ys_[k] = y;
      zs_[k] = z;
      squares_[k] = x * x + y * y + z * z;
    }
    for (int k = 0; k < n; ++k) {
      evaluated_[k / 64] |= std::uint64_t{1} << (k % 64);
      best_.offer(parameter(k), squares_[k], k);
    }
  }

  // The true squared distance f lies within [sq (1 - 2e-9) - slack, sq (1 + 2e-9)
  // + slack] of a computed one: the offset is off by at most the margin e, and
  // 2 |w| e <= 1e-9 |w|^2 + 1e9 e^2.
  double exactAtLeast(double sq) const { return sq * (1.0 - 2e-9) - squaredSlack_; }
  double exactAtMost(double sq) const { return sq * (1.0 + 2e-9) + squaredSlack_; }

  // With f convex: sample j is truly above its neighbour `inner` (toward the best),
  // so every sample beyond j is at least as far as j; and that is clearly farther
  // than the best, so none of them can win or tie.
  bool endsWalk(int j, int inner) const {
    return exactAtLeast(squares_[j]) > exactAtMost(squares_[inner]) &&
           squares_[j] * (1.0 - 1e-8) - 2.0 * squaredSlack_ > best_.squared * (1.0 + 1e-15);
  }

  // True when f'' = 2 (|B'|^2 - (point - B) . B'') > 0 over the whole scan,
  // bounded from the values at sample c: |B'| and |point - B| change by at most
  // their derivatives' bounds times the distance from t_c.
  bool convexAround(int c, Vector3& derivative) const {
    const double t = parameter(c);
    derivative = segmentDerivative(s_, t);
    const double speed = length(derivative);
    const double guard = 1000.0 * margin_;  // covers the rounding of B'(t)
    const double reach = std::max(t - parameter(0), parameter(last_) - t) * (1.0 + 1e-12);
    const double slowest = speed * (1.0 - 1e-12) - guard - bend_ * reach;
    if (!(slowest > 0.0)) {
      return false;
    }
    const double fastest = speed * (1.0 + 1e-12) + guard + bend_ * reach;
    const double farthest = std::sqrt(squares_[c]) * (1.0 + 1e-12) + margin_ + fastest * reach;
    return slowest * slowest * (1.0 - 1e-12) > farthest * bend_ * (1.0 + 1e-12);
  }

  // The walk; false (with the samples evaluated so far kept) where convexity
  // cannot be shown.
  bool walk(double h) {
    const int n = last_;
    if (n < 2) {
      return false;
    }
    const int c = n / 2;
    if (kept_.valid && parameter(c) == kept_.t) {
      // The previous winner, computed by the same formula at the same parameter.
      xs_[c] = kept_.x;
      ys_[c] = kept_.y;
      zs_[c] = kept_.z;
      squares_[c] = kept_.squared;
      evaluated_[c / 64] |= std::uint64_t{1} << (c % 64);
      best_.offer(kept_.t, kept_.squared, c);
    }
    evaluate(c);
    Vector3 d1;
    if (!convexAround(c, d1)) {
      return false;
    }
    // One Newton step on f from t_c predicts the minimum.
    const double t = parameter(c);
    const Vector3 w{xs_[c], ys_[c], zs_[c]};
    const Vector3 d2 = 6.0 * (s_.c2 + t * s_.c3);
    const double rise = dot(d1, d1) - dot(w, d2);
    const double index = c + (rise > 0.0 ? dot(w, d1) / (rise * h) : 0.0);
    const int k = index > 0.0 ? (index < n ? static_cast<int>(index + 0.5) : n) : 0;
    evaluate(k);
    if (best_.index < 0) {
      return false;  // nothing finite: leave it to the bisection
    }
    const int start = best_.index;
    for (int j = start - 1; j >= 0; --j) {
      evaluate(j);
      if (endsWalk(j, j + 1)) {
        break;
      }
    }
    for (int j = start + 1; j <= n; ++j) {
      evaluate(j);
      if (endsWalk(j, j - 1)) {
        break;
      }
    }
    return true;
  }

  // True when every distance computed at any t in [ts_[i], ts_[j]] is greater
  // than `threshold`. Both ends must be evaluated.
  bool runBeyond(int i, int j, double threshold) const {
    const double width = parameter(j) - parameter(i);
    const double reach = threshold + (bend_ * 0.125 * width * width + 2.0 * margin_);
    // Offsets point - B(t) at both ends; their difference runs along the chord.
    const double vx = xs_[i] - xs_[j];
    const double vy = ys_[i] - ys_[j];
    const double vz = zs_[i] - zs_[j];
    const double along = xs_[i] * vx + ys_[i] * vy + zs_[i] * vz;
    const double chord = vx * vx + vy * vy + vz * vz;
    // The squared distance to the chord, times `chord` where the foot is inside.
    double squared = 0.0;
    double scale = 1.0;
    if (along <= 0.0) {
      squared = squares_[i];
    } else if (along >= chord) {
      squared = squares_[j];
    } else {
      squared = squares_[i] * chord - along * along;
      scale = chord;
    }
    // The slack covers the rounding of the chord distance; NaN never passes.
    const double slack = 1e-12 * std::max(squares_[i], squares_[j]);
    return squared - slack * scale > reach * reach * scale;
  }

  // Depth first over runs whose ends are evaluated; the half with the nearer end
  // goes first so that a small best distance is found early.
  void bisect(double limit) {
    struct Run {
      int i, j;
    };
    Run stack[64];
    int top = 0;
    stack[top++] = {0, last_};
    while (top > 0) {
      const Run r = stack[--top];
      if (r.j - r.i < 2 || runBeyond(r.i, r.j, std::min(best_.distance, limit))) {
        continue;
      }
      const int m = r.i + (r.j - r.i) / 2;
      evaluate(m);
      if (squares_[r.i] <= squares_[r.j]) {
        stack[top++] = {m, r.j};
        stack[top++] = {r.i, m};
      } else {
        stack[top++] = {r.i, m};
        stack[top++] = {m, r.j};
      }
    }
  }

  const Segment& s_;
  Vector3 point_;
  double margin_;
  double squaredSlack_;
  Vector3 k1_, k2_;
  const Vector3* positions_ = nullptr;
  int positionCount_ = 0;
  double bend_ = 0.0;
  int last_ = 0;
  bool gridded_ = false;
  bool sampled_ = false;
  struct Kept {
    bool valid;
    double t, x, y, z, squared;
  } kept_{};
  double gridLo_ = 0.0, gridStep_ = 0.0, gridHi_ = 0.0;
  ScanBest best_;
  // Left uninitialised: only entries of evaluated samples are read.
  double ts_[kCapacity];
  double squares_[kCapacity];
  double xs_[kCapacity];
  double ys_[kCapacity];
  double zs_[kCapacity];
  std::uint64_t evaluated_[(kCapacity + 63) / 64];
};

// Every sample in turn, for any quality. Samples are evaluated eight at a time in
// plain loops the compiler can vectorise; each lane does the same operations as
// segmentPoint, so the values are the same.
class SequentialScan {
 public:
  SequentialScan(const Segment& s, const Vector3& point) : s_(s), point_(point) {
    k1_ = {3.0 * s.c1.x, 3.0 * s.c1.y, 3.0 * s.c1.z};
    k2_ = {3.0 * s.c2.x, 3.0 * s.c2.y, 3.0 * s.c2.z};
  }

  bool run(double lo, double hi, double h, double /*limit*/, const Vector3* /*positions*/ = nullptr,
           int /*count*/ = 0) {
    best_ = ScanBest{};
    int index = 0;
    double t = lo;
    bool more = sampleBelowEnd(t, hi, h);
    while (more) {
      int n = 0;
      while (n < kBatch && more) {
        ts_[n++] = t;
        const double next = t + h;
        more = next > t && sampleBelowEnd(next, hi, h);  // a step too small to move t ends the scan
        t = next;
      }
      for (int k = n; k < kBatch; ++k) {
        ts_[k] = ts_[n - 1];
      }
      evaluateBatch();
      for (int k = 0; k < n; ++k) {
        best_.offer(ts_[k], squares_[k], index++);
      }
    }
    const Vector3 d = point_ - sampleAt(s_, hi);
    best_.offer(hi, d.x * d.x + d.y * d.y + d.z * d.z, index);
    return true;
  }

  const ScanBest& best() const { return best_; }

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

  const Segment& s_;
  Vector3 point_;
  Vector3 k1_, k2_;
  ScanBest best_;
  double ts_[kBatch];
  double squares_[kBatch];
};

// nearestOnSegment and refineNearest, scan for scan. With a finite `limit` the
// search may stop after the coarse scan, returning false, when it has proved that
// the segment's distance is greater than `limit`.
// What the chain search needs of one segment: its anchor and index, its box
// around the point and, when worked out before, the positions of its coarse
// scan's samples.
struct Candidate {
  const Anchor* anchor;
  int index;
  SegmentBox box;
  const Vector3* coarse;  // null: evaluated as the scan goes
  int coarseCount;
};

template <class Scan>
bool searchSegment(Scan& scan, const Segment& s, const Vector3& point, int quality, double limit,
                   const Candidate& c, SegmentPlace& place) {
  const double step = 1.0 / quality;
  if (!scan.run(0.0, 1.0, step, limit, c.coarse, c.coarseCount)) {
    return false;
  }
  // Refined also when the coarse best is an end, as nearestOnSegment does.
  double tb = scan.best().t;
  double lo = tb - step;
  double hi = tb + step;
  for (int depth = 2;; --depth) {
    lo = lo < 0.0 ? 0.0 : (lo > 1.0 ? 1.0 : lo);
    hi = hi < 0.0 ? 0.0 : (hi > 1.0 ? 1.0 : hi);
    const double h = (hi - lo) / quality;
    scan.run(lo, hi, h, kInfinity);
    tb = scan.best().t;
    if (!(depth > 1 && bracketsNearest(tb, lo, hi))) {
      break;
    }
    lo = tb - h;
    hi = tb + h;
  }
  // The winner's distance was computed with the very formula of the literal scan.
  const ScanBest& best = scan.best();
  place = {tb, best.index >= 0 ? best.distance : sampleDistance(s, point, tb)};
  return true;
}

bool searchSegment(const Vector3& point, int quality, double limit, const Candidate& c, SegmentPlace& place) {
  const Segment& s = c.anchor->segment;
  if (quality <= kMaxPrunedQuality) {
    PrunedScan scan(s, point, c.box.margin);
    return searchSegment(scan, s, point, quality, limit, c, place);
  }
  SequentialScan scan(s, point);
  return searchSegment(scan, s, point, quality, limit, c, place);
}

// The chain search over `count` candidates in chain order; candidate(j) gives
// the j-th.
template <class Candidates>
ChainPlace searchChain(int count, const Vector3& point, int quality, Candidates candidate) {
  // The segment with the nearest box first, for a small best distance early on.
  // The usual chains' candidates are kept for the second round.
  constexpr int kKept = 32;
  Candidate kept[kKept];
  int first = -1;
  Candidate firstCandidate{};
  for (int j = 0; j < count; ++j) {
    const Candidate c = candidate(j);
    if (j < kKept) {
      kept[j] = c;
    }
    if (first < 0 || c.box.squaredGap < firstCandidate.box.squaredGap) {
      first = j;
      firstCandidate = c;
    }
  }
  ChainPlace best;
  if (first < 0) {
    return best;
  }
  SegmentPlace place{};
  searchSegment(point, quality, kInfinity, firstCandidate, place);
  if (place.distance < best.distance) {
    best = {firstCandidate.anchor, firstCandidate.index, place.t, place.distance};
  }
  // Then every other segment in chain order. Visiting out of order, the winner is
  // the smallest (distance, index): exactly the literal scan's winner. A segment
  // proved farther than the best so far cannot win or tie and is left out.
  for (int j = 0; j < count; ++j) {
    if (j == first) {
      continue;
    }
    const Candidate c = j < kKept ? kept[j] : candidate(j);
    if (boxBeyond(c.box.squaredGap, best.distance, c.box.margin) ||
        !searchSegment(point, quality, best.distance, c, place)) {
      continue;
    }
    if (place.distance < best.distance || (place.distance == best.distance && c.index < best.segmentIndex)) {
      best = {c.anchor, c.index, place.t, place.distance};
    }
  }
  return best;
}

}  // namespace

ChainPlace nearestOnChainPruned(const AnchorList& list, const Vector3& point, int quality) {
  // The segments' anchors and indices on the stack for the usual chains; longer
  // ones are walked for every candidate rather than allocate.
  constexpr int kKept = 32;
  const Anchor* kept[kKept];
  int keptIndex[kKept];
  int count = 0;
  int i = 0;
  for (const Anchor* a = list.head; a != nullptr; a = a->next, ++i) {
    if (a->hasSegment) {
      if (count < kKept) {
        kept[count] = a;
        keptIndex[count] = i;
      }
      ++count;
    }
  }
  // Beyond those, candidates are asked for in order: a cursor walks on from the
  // last one (and starts again at the head for the second round).
  const Anchor* cursor = nullptr;
  int cursorIndex = -1;
  int cursorJ = -1;
  return searchChain(count, point, quality, [&](int j) {
    if (j < kKept) {
      return Candidate{kept[j], keptIndex[j], segmentBox(kept[j]->segment, point), nullptr, 0};
    }
    if (cursor == nullptr || j <= cursorJ) {
      cursor = kept[kKept - 1];
      cursorIndex = keptIndex[kKept - 1];
      cursorJ = kKept - 1;
    }
    while (cursorJ < j) {
      do {
        cursor = cursor->next;
        ++cursorIndex;
      } while (!cursor->hasSegment);
      ++cursorJ;
    }
    return Candidate{cursor, cursorIndex, segmentBox(cursor->segment, point), nullptr, 0};
  });
}

void PreparedChain::prepare(const AnchorList& list, int quality) {
  quality_ = quality;
  segments_.clear();
  positions_.clear();
  std::vector<double> ts;
  // Power-of-two and most other qualities place the same coarse samples on
  // every segment; only the parameters are needed here.
  const bool tabled = quality <= kMaxPrunedQuality && PrunedScan::sampleParameters(0.0, 1.0, 1.0 / quality, ts);
  int i = 0;
  for (const Anchor* a = list.head; a != nullptr; a = a->next, ++i) {
    if (!a->hasSegment) {
      continue;
    }
    const Segment& s = a->segment;
    const SegmentBounds b = segmentBounds(s);
    Prepared p{a, i, b.lo, b.hi, b.reach, static_cast<int>(positions_.size()), tabled ? static_cast<int>(ts.size()) : 0};
    const Vector3 k1{3.0 * s.c1.x, 3.0 * s.c1.y, 3.0 * s.c1.z};
    const Vector3 k2{3.0 * s.c2.x, 3.0 * s.c2.y, 3.0 * s.c2.z};
    for (int k = 0; k < p.coarseCount; ++k) {
      positions_.push_back(samplePosition(s, k1, k2, ts[static_cast<std::size_t>(k)]));
    }
    segments_.push_back(p);
  }
}

ChainPlace PreparedChain::nearest(const Vector3& point) const {
  return searchChain(static_cast<int>(segments_.size()), point, quality_, [&](int j) {
    const Prepared& p = segments_[static_cast<std::size_t>(j)];
    const SegmentBox box = segmentBox(SegmentBounds{p.lo, p.hi, p.reach}, point);
    return Candidate{p.anchor, p.index, box, p.coarseCount > 0 ? &positions_[static_cast<std::size_t>(p.coarseFirst)] : nullptr,
                     p.coarseCount};
  });
}
