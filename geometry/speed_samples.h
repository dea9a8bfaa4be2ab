#pragma once
// The speed |B'(t)| of a segment at evenly spaced parameters, the inner loop of
// the integral along a segment. Wider vector units take more samples per
// instruction; every width does each sample's scalar operations in the same
// order (and square roots are correctly rounded at any width), so all of them
// give the same values to the bit.

#include <cstdint>

#include "geometry/vector3.h"

struct Segment;

// segmentSpeed with what depends only on the segment taken out of the loop:
// 2 c2 is exact, and (2 c2) t is how 2.0 * c2 * t rounds, so every speed is
// segmentSpeed's to the bit.
struct SpeedPolynomial {
  Vector3 c1, c2twice, c3;

  explicit SpeedPolynomial(const Segment& s);
  double at(double t) const;
};

// How many doubles one instruction takes: 1 (scalar), 2, 4 or 8.
enum class SpeedLanes { One = 1, Two = 2, Four = 4, Eight = 8 };

// The widest width this build and this processor (and its system) can run.
SpeedLanes widestSpeedLanes();

// out[j] = p.at((first + j) h) for j < count, computed `lanes` at a time
// (lanes wider than the processor runs must not be asked for).
void speedsAt(const SpeedPolynomial& p, double h, std::int64_t first, std::int64_t count, double* out,
              SpeedLanes lanes);
