// Binding and deformation costs for a tube mesh of 100k points around an
// 8-segment chain at the default transform quality 32.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "deform/bind_point.h"
#include "deform/deform_point.h"
#include "geometry/arc_length.h"
#include "geometry/curve.h"
#include "geometry/frame.h"
#include "geometry/nearest.h"
#include "geometry/nearest_pruned.h"
#include "geometry/segment_build.h"

namespace {

constexpr int kQuality = 32;
constexpr int kSegments = 8;
constexpr int kRingsPerSegment = 125;
constexpr int kPointsPerRing = 100;  // 8 x 125 x 100 = 100k points

// A gently winding chain of nine anchors; `bend` moves it for the current chain.
void buildChain(AnchorList& chain, double bend) {
  for (int i = 0; i <= kSegments; ++i) {
    const double a = 0.6 * i;
    Anchor& anchor = appendAnchor(chain);
    anchor.pos = {4.0 * std::sin(a) * (1.0 + bend), 1.5 * i * bend, 6.0 * i};
    anchor.tanN = {2.4 * std::cos(a) * (1.0 + bend), 1.5 * bend, 6.0};
    anchor.tanP = -anchor.tanN;
    anchor.up = normalized(cross(anchor.tanN, {1, 0, 0}));
    anchor.right = normalized(cross(anchor.up, anchor.tanN));
  }
  rebuildSegments(chain);
  buildChainLengths(chain, kQuality);
}

struct Scene {
  Scene() {
    buildChain(rest, 0.0);
    buildChain(current, 0.3);
    spline.restChain = &rest;
    spline.currentChain = &current;
    spline.transformQuality = kQuality;
    link.spline = &spline;
    for (const Anchor* a = rest.head; a->hasSegment; a = a->next) {
      for (int r = 0; r < kRingsPerSegment; ++r) {
        const double t = (r + 0.5) / kRingsPerSegment;
        const Frame f = frameAt(a->segment, t);
        const Vector3 centre = segmentPoint(a->segment, t);
        for (int k = 0; k < kPointsPerRing; ++k) {
          const double angle = 2.0 * 3.141592653589793 * k / kPointsPerRing;
          points.push_back(centre + std::cos(angle) * normalized(f.up) + std::sin(angle) * normalized(f.right));
        }
      }
    }
    resizePointCache(link, points.size());
  }

  void bindAll() {
    for (std::size_t i = 0; i < points.size(); ++i) {
      bindPoint(link, points[i], link.pointCache[i]);
    }
  }

  AnchorList rest;
  AnchorList current;
  LinkedSpline spline;
  DeformLink link;
  std::vector<Vector3> points;
};

Scene& scene() {
  static Scene s;
  return s;
}

template <ChainPlace (*Search)(const AnchorList&, const Vector3&, int)>
void BM_Nearest(benchmark::State& state) {
  Scene& s = scene();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Search(s.rest, s.points[i], kQuality));
    i = (i + 7919) % s.points.size();  // stride through the tube
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_Nearest, nearestOnChain)->Name("NearestLiteral");
BENCHMARK_TEMPLATE(BM_Nearest, nearestOnChainPruned)->Name("NearestPruned");

// One binding: nearest search plus the arc-length integral.
void BM_BindPoint(benchmark::State& state) {
  Scene& s = scene();
  PointBinding b;
  std::size_t i = 0;
  for (auto _ : state) {
    bindPoint(s.link, s.points[i], b);
    benchmark::DoNotOptimize(b);
    i = (i + 7919) % s.points.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BindPoint);

// Steady state: every point already bound; one evaluation per point and link.
void BM_EvaluatePoint(benchmark::State& state) {
  Scene& s = scene();
  s.spline.fixLength = state.range(0) != 0;
  s.spline.fixLengthSize = 1.0;
  s.spline.fixLengthPosition = 0.5;
  s.bindAll();
  s.link.nextPoint = 0;
  PointAccess access;
  for (auto _ : state) {
    if (s.link.nextPoint == s.points.size()) {
      s.link.nextPoint = 0;
    }
    access.undeformed = s.points[s.link.nextPoint];
    access.current = access.undeformed;
    evaluatePointForLink(s.link, access, access.undeformed);
    benchmark::DoNotOptimize(access.current);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_per_point_and_link"] = sizeof(PointBinding);
  s.spline.fixLength = false;
}
BENCHMARK(BM_EvaluatePoint)->Arg(0)->ArgName("fixLength")->Arg(1);

// The length along a segment to a parameter, as the binding pass with Fix
// Length computes it for every point (Simpson's rule, 6 x quality intervals),
// with the speeds taken 2, 4 or 8 at a time (the widths the processor runs).
void BM_IntegratedLength(benchmark::State& state) {
  const auto lanes = static_cast<SpeedLanes>(state.range(0));
  if (static_cast<int>(lanes) > static_cast<int>(widestSpeedLanes())) {
    state.SkipWithError("this processor does not run that width");
    return;
  }
  Scene& s = scene();
  const Segment& segment = s.rest.head->next->segment;
  double t = 0.0;
  for (auto _ : state) {
    t = t < 0.999 ? t + 0.001 : 0.001;
    benchmark::DoNotOptimize(integratedLength(segment, t, std::int64_t{3} * kQuality, lanes));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntegratedLength)->ArgName("lanes")->Arg(2)->Arg(4)->Arg(8);

}  // namespace
