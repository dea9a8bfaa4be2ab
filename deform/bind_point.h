#pragma once
// Binding a mesh point to the nearest place on a link's rest chain: the segment
// and parameter (or the straight continuation before the start or after the
// end), the arc length from the start, and the offsets across the frame.

#include "deform/deform_link.h"

// q is the point's undeformed position in object coordinates. Without a spline
// object nothing changes; with a rest chain of no segment the point stays unbound.
void bindPoint(const DeformLink& link, const Vector3& q, PointBinding& binding);
