#pragma once
// Lengths along segments and chains: arc tables, the inverse (parameter at a
// length), Simpson's integral of the speed, and the walk from a length along
// a chain to a place on it.

#include <cstdint>

#include "geometry/anchor.h"
#include "geometry/speed_samples.h"

// Fills sampleCount and the table with n cumulative polyline lengths (n >= 1).
// A table that cannot be allocated leaves sampleCount 0: no table, length 0.
void buildArcTable(Segment& segment, int n);

// Arc tables of every segment, each anchor's segmentLength and the chain's totalLength.
void buildChainLengths(AnchorList& list, int n);

// Length from p0 to B(t), interpolated in the table; 0 without a table.
double lengthAtParameter(const Segment& segment, double t);

// t with lengthAtParameter(t) within tolerance of s, by Newton steps from the table.
double parameterAtLength(const Segment& segment, double s, int maxIterations, double tolerance);

// Length from p0 to B(t) by Simpson's rule over 2n intervals of width h = t / 2n:
// odd samples at (2k + 1) h for k < n, even ones at 2k h for 0 < k < n. n is wide
// so that callers can pass 3 x quality for any int quality.
double integratedLength(const Segment& segment, double t, std::int64_t n);

// The same integral with the speeds taken `lanes` at a time (any width the
// processor runs gives the same value; the one above takes the widest).
double integratedLength(const Segment& segment, double t, std::int64_t n, SpeedLanes lanes);

// A place at a length along a chain. index -1: before the start, value = the
// overshoot (<= 0); index count: beyond the end, value = the positive overshoot;
// otherwise the segment index and its parameter.
struct LengthPlace {
  int index;
  double value;
};

LengthPlace placeAtLength(const AnchorList& list, double length);
