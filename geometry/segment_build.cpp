/*
 * Turns an anchor and its successor into a cubic segment: each end's tangent divided by three
 * gives the inner control point on its side, end attributes are copied, and the power-basis
 * coefficients come from control-point differences.
 */
#include "geometry/segment_build.h"

#include "geometry/frame.h"

namespace {
// The double nearest to one third, used as a multiplier.
constexpr double kOneThird = 1.0 / 3.0;
}  // namespace

void buildSegment(Anchor& a) {
  const Anchor& b = *a.next;
  Segment& s = a.segment;
  s.p0 = a.pos;
  s.p1 = a.pos + a.tanN * kOneThird;
  s.p2 = b.pos + b.tanP * kOneThird;
  s.p3 = b.pos;
  s.up0 = a.up;
  s.up1 = b.up;
  s.rotate0 = a.rotate;
  s.rotate1 = b.rotate;
  s.scaleU0 = a.scaleU;
  s.scaleU1 = b.scaleU;
  s.scaleR0 = a.scaleR;
  s.scaleR1 = b.scaleR;
  const Vector3 d1 = s.p1 - s.p0;
  const Vector3 d2 = s.p2 - s.p1;
  const Vector3 d3 = s.p3 - s.p2;
  s.c0 = s.p0;
  s.c1 = d1;
  s.c2 = d2 - d1;
  // Equals p3 - 3 p2 + 3 p1 - p0, the cubic term of the segment in power form.
  s.c3 = (d3 - d2) - (d2 - d1);
  setupSegmentFrame(s);
  a.hasSegment = true;
}

void rebuildSegments(AnchorList& list) {
  for (Anchor* a = list.head; a != nullptr; a = a->next) {
    if (a->next != nullptr) {
      buildSegment(*a);
    } else {
      a->hasSegment = false;
    }
  }
  markChainChanged(list);
}
