#pragma once
// The cached place of one mesh point relative to a link's rest chain.

#include <bit>
#include <cstdint>

#include "geometry/vector3.h"

// Bit 0: bound; bit 1: before the start; bit 2: after the end.
inline constexpr int kBindingBound = 1;
inline constexpr int kBindingBeforeStart = 2;
inline constexpr int kBindingAfterEnd = 4;

struct PointBinding {
  int flags = 0;              // 0 unbound, 1 inside a segment, 3 before the start, 5 after the end
  int segmentIndex = 0;       // inside: segment index; before: -1; after: the rest chain's anchor count
  double param = 0.0;         // inside: t; before/after: signed distance along the end direction
  double arcLength = 0.0;     // length along the rest chain from its first anchor to the place
  double offsetUp = 0.0;      // offset along the unit up axis at the place
  double offsetRight = 0.0;   // offset along the unit right axis at the place
  double restScaleUp = 0.0;   // cross-section scales of the rest frame at the place
  double restScaleRight = 0.0;
  Vector3 restPosition;       // undeformed position at binding: the cache key
};

// The arc length of a binding made without it (a pass that binds by parameter
// has no use for it; it is worked out once Fix Length needs it): a NaN with a
// payload of its own, which no arithmetic on the host's numbers produces.
inline constexpr std::uint64_t kArcLengthPendingBits = 0x7ff86c656e677468u;
inline bool arcLengthPending(const PointBinding& b) {
  return std::bit_cast<std::uint64_t>(b.arcLength) == kArcLengthPendingBits;
}

// A million points per link must stay affordable: the record is 80 bytes.
static_assert(sizeof(PointBinding) == 80);
