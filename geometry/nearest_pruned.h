#pragma once
// A faster nearest-place search on a chain that returns exactly what the literal
// scan (nearestOnChain) returns: same segment, parameter and distance, ties
// broken the same way.
//
// A cubic segment lies inside the convex hull of its control points, hence inside
// their bounding box. A segment whose box is farther from the point than the best
// distance found so far (with a margin for rounding) cannot give a strictly
// smaller distance, so it is skipped. The segment with the nearest box is searched
// first, then the others in chain order; the winner is the smallest (distance,
// segment index), which is the literal scan's rule of "strictly smaller wins,
// the earlier segment keeps a tie".

#include "geometry/nearest.h"

ChainPlace nearestOnChainPruned(const AnchorList& list, const Vector3& point, int quality);
