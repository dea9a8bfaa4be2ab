// Cost of one viewport evaluate of a spline object: 17 anchors (16 segments)
// at display qualities 32 and 1000, lines counted by a host stand-in.

#include <benchmark/benchmark.h>

#include <cmath>

#include "curveobject/curve_object.h"
#include "geometry/segment_build.h"

namespace {

struct LineSink {
  long lines = 0;
  double checksum = 0.0;
};

void setColour(void*, float*) {}

void countLine(void* data, double a[3], double b[3], int) {
  auto* sink = static_cast<LineSink*>(data);
  ++sink->lines;
  sink->checksum += a[0] + b[2];
}

void evaluateCurve(benchmark::State& state) {
  CurveObject curve(nullptr, nullptr);  // no host: drawing needs only the access record
  curve.setDisplayQuality(static_cast<int>(state.range(0)));
  for (int i = 0; i < 17; ++i) {
    Anchor& a = appendAnchor(curve.currentChain());
    a.pos = {std::sin(0.5 * i), 0.0, 2.0 * i};
    a.tanN = {std::cos(0.5 * i), 0.0, 2.0};
    a.tanP = -a.tanN;
    a.up = {0.0, 1.0, 0.0};
  }
  rebuildSegments(curve.currentChain());
  LineSink sink;
  LWCustomObjAccess access{};
  access.dispData = &sink;
  access.setColor = setColour;
  access.line = countLine;
  for (auto _ : state) {
    curve.evaluate(&access);
  }
  benchmark::DoNotOptimize(sink.checksum);
  state.counters["lines/evaluate"] = static_cast<double>(sink.lines) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(evaluateCurve)->Arg(32)->Arg(1000);
