#pragma once
// Binding a mesh point to the nearest place on a link's rest chain: the segment
// and parameter (or the straight continuation before the start or after the
// end), the arc length from the start, and the offsets across the frame.

#include "deform/deform_link.h"

// q is the point's undeformed position in object coordinates. Without a spline
// object nothing changes; with a rest chain of no segment the point stays unbound.
// The pass over a mesh: what depends only on the rest chain is kept in the link
// between calls, so the link is written; the result is bindPointLiteral's.
void bindPoint(DeformLink& link, const Vector3& q, PointBinding& binding);

// bindPoint through a cache the caller keeps and has made follow the rest chain
// and quality (with or without lengths), without stepping the progress bar:
// what the threads of a binding pass call.
void bindPointCached(const DeformLink& link, BindingCache& cache, const Vector3& q, PointBinding& binding);

// The same binding, every step done in full for this point alone with the
// literal nearest-place scan: the reference that bindPoint must equal bit for bit.
void bindPointLiteral(const DeformLink& link, const Vector3& q, PointBinding& binding);
