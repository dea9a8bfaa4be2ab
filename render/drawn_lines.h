#pragma once
// The lines the spline objects drew in the host's first view, as world-space
// segments for the pictures of `flexhost run` and the views of `flexhost view`.

#include <vector>

#include "render/line_raster.h"
#include "simhost/host.h"

namespace flexhost {

// Appends every line drawn in view 0; icon coordinates keep their size on
// screen at worldPerPixel.
void appendDrawnLines(std::vector<LineSegment>& lines, simhost::Host& host, double worldPerPixel);

}  // namespace flexhost
