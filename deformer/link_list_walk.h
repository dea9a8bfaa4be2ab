#pragma once
// Where the paint of a deformer's list of linked spline objects has got to.
// The host paints one list at a time, so one position serves every deformer:
// the first-row event starts it, each further row moves it on, and the cell
// queries read the link it stands on.
//
// It names a deformer and an index rather than holding a link, and it is
// forgotten whenever links are removed or a deformer goes, so a cell query
// never reaches a link that is gone.

class SplineDeformer;
class SplineLink;

namespace LinkListWalk {

// Stands on the first link of deformer (none when it has no links).
void start(const SplineDeformer& deformer);
// Moves to the next link (none after the last).
void advance();
// The link the walk stands on, or null.
SplineLink* current();
// Forgets the position.
void reset();

}  // namespace LinkListWalk
