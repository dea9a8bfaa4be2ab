#pragma once
// One cubic segment between two neighbouring anchors, with its arc table and frame data.

#include <vector>

#include "geometry/vector3.h"

// Cumulative polyline lengths along a segment. The storage only grows, so
// rebuilding with a smaller sample count reuses it.
struct ArcTable {
  std::vector<double> entries;
};

struct Segment {
  // Control points.
  Vector3 p0, p1, p2, p3;
  // End attributes copied from the two anchors.
  Vector3 up0, up1;
  double rotate0 = 0.0, rotate1 = 0.0;
  double scaleU0 = 1.0, scaleU1 = 1.0;
  double scaleR0 = 1.0, scaleR1 = 1.0;
  // Polynomial coefficients: B(t) = c0 + 3t c1 + 3t^2 c2 + t^3 c3.
  Vector3 c0, c1, c2, c3;
  // Arc table; sampleCount 0 means there is no table.
  int sampleCount = 0;
  ArcTable arcTable;
  // Moving-frame data.
  Vector3 normal;
  double handle0 = 0.0, handle1 = 0.0;
  double roll0 = 0.0, roll1 = 0.0;
  bool degenerate = false;
};
