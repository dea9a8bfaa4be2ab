#pragma once
// The two things the spline object tells a link that follows it. Kept apart
// so that the object's own code depends on the link only through these.

class Liveness;
class SplineLink;

// The link's spline object is going away: the link forgets it.
void detachLink(SplineLink& link);

// The rest chain changed: the link binds its points again.
void dropLinkBindings(SplineLink& link);

// What the spline object's panel asks of the deformer behind a link.

// Points of the object the link's deformer deforms; 0 when the host cannot say.
int linkedPointCount(SplineLink& link);

// The deformer hears that its result changed (its update notice).
void notifyLinkOwner(SplineLink& link);

// The deformer's list of spline objects is drawn again.
void redrawLinkOwnerList(SplineLink& link);

// "Set Rest Position" through the link: the spline object freezes its current
// chain at the time and the link binds its points again. False, with nothing
// done, when the link names no spline object.
bool setLinkRestPosition(SplineLink& link, double time);

// Expires when the link ends (its deformer destroyed, or the link deleted):
// what the panel holds across a question about the link.
const Liveness& linkLiveness(const SplineLink& link);
