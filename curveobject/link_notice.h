#pragma once
// The two things the spline object tells a link that follows it. Kept apart
// so that the object's own code depends on the link only through these.

class SplineLink;

// The link's spline object is going away: the link forgets it.
void detachLink(SplineLink& link);

// The rest chain changed: the link binds its points again.
void dropLinkBindings(SplineLink& link);
