#pragma once
// The binding pass: every point of a mesh bound at once, as the first frame
// after a scene load or "Set Rest Position" needs, split over the machine's
// threads. Each point's binding is made on its own from the same prepared
// search and the same rules, so the bindings are those of bindPoint (and of
// bindPointLiteral) bit for bit at any thread count; only the arc length is
// left for later when the spline maps by parameter, and made, exactly as it
// would have been, when "Fix Length" needs it (completeArcLengths).

#include <cstddef>
#include <vector>

#include "deform/deform_link.h"

// Binds point i to undeformed[i] for every i whose binding is unbound or was
// made for another position, on `threads` threads (the calling one among them,
// the only one that steps the progress bar). undeformed holds one position per
// binding of the point cache. Returns the number of points bound.
std::size_t bindingPass(DeformLink& link, const std::vector<Vector3>& undeformed, int threads);

// Gives every binding made without its arc length the length it would have had
// when it was made, on `threads` threads. Nothing when none is missing.
void completeArcLengths(DeformLink& link, int threads);
