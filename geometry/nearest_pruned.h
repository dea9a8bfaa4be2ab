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

#include <vector>

#include "geometry/nearest.h"

ChainPlace nearestOnChainPruned(const AnchorList& list, const Vector3& point, int quality);

// The same search for many points against one chain: what depends only on the
// chain (the segments' boxes, the positions of the coarse samples, the same for
// every point) is worked out once. The chain must stay as it was at prepare.
class PreparedChain {
 public:
  void prepare(const AnchorList& list, int quality);
  // nearestOnChainPruned (list, point, quality), bit for bit.
  ChainPlace nearest(const Vector3& point) const;

 private:
  struct Prepared {
    const Anchor* anchor;
    int index;
    Vector3 lo, hi, reach;  // the box of the control points
    int coarseFirst;        // where its coarse samples start in positions_
    int coarseCount;        // 0: none worked out
  };
  int quality_ = 1;
  std::vector<Prepared> segments_;
  std::vector<Vector3> positions_;
};
