#pragma once
// Building the cubic segments of a chain from its anchors.

#include "geometry/anchor.h"

// Builds anchor.segment toward anchor.next (which must exist) and sets hasSegment.
void buildSegment(Anchor& anchor);

// buildSegment for every anchor with a successor; the last one gets hasSegment = false.
void rebuildSegments(AnchorList& list);
